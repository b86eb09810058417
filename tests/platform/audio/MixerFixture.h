#pragma once

#include "platform/audio/MixerAudioDevice.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

/// A running engine that can open the sound device on SDL's dummy driver, which mixes in real
/// time as a sound card would.
class MixerFixture : public EngineFixture {
protected:
    void TearDown() override {
        EngineFixture::TearDown();  // the players go before their device
        device.reset();
    }
    /// Opens the device and hands it to the engine; false when it cannot open.
    bool openDummy() {
        device = qv::MixerAudioDevice::open("dummy");
        if (device) engine().provide<qv::AudioDevice>(device.get());
        return device != nullptr;
    }
    /// Waits (real time) for a sample above `level` to be mixed; the loudest one seen.
    int loudestWithin(int level, std::chrono::milliseconds limit) {
        int loudest = 0;
        auto until = std::chrono::steady_clock::now() + limit;
        while (loudest <= level && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loudest = std::max(loudest, device->takeMixedPeak());
        }
        return loudest;
    }

    std::unique_ptr<qv::MixerAudioDevice> device;
};
