/*
 * Drives the SDL_mixer sound device through its whole life: opening, failing to open, decoding
 * ahead, pausing with the window and closing under running decodes. Sounds are started through
 * audio sources, and the outcome is read from the device's voices, counters and mixed peak, or
 * from SDL_mixer itself. The closing test runs in a forked child, because a hang there could not
 * be caught from inside the same process.
 */
#include "platform/audio/MixerAudioDevice.h"

#include "MixerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/PlatformRegistration.h"
#include "platform/scene/GameObject.h"
#include "support/TempFolder.h"
#include "support/TestClips.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

class MixerAudioDeviceTest : public MixerFixture {
protected:
    // The pause test looks at the device right after this returns, with no event loop run in
    // between, so the device has to react while the event is being pushed.
    static void sendWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    static void sendAppEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

};

// A sounding voice only shows that a channel is taken, so the mixed peak is awaited as well, which
// proves that samples reached the output.
TEST_F(MixerAudioDeviceTest, AOneShotDecodesAndMixesThroughTheDummyDriver) {
    ASSERT_TRUE(openDummy());
    auto* source = qv::GameObject::create("Speaker")->addComponent<qv::AudioSource>();
    auto tone = toneClip("audio/tone", 1.f);
    source->playOneShot(tone, 1.f);
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_TRUE(device->voiceSounding(source->oneShots()[0].voice));
    EXPECT_GT(loudestWithin(2000, std::chrono::seconds(5)), 2000);
}

// A clip loaded as its scene loads: an effect is decoded then, away from the frame of its first
// play; a track, which only ever streams, is left encoded.
TEST_F(MixerAudioDeviceTest, AnEffectIsDecodedAsItLoadsAndATrackIsNot) {
    ASSERT_TRUE(openDummy());
    qv::ComponentRegistry registry;
    qv::registerPlatformAudioComponents(registry);
    const qv::AssetLoaders::Entry* loader = qv::AssetLoaders::find(typeid(qv::AudioClip));
    ASSERT_NE(loader, nullptr);
    TempFolder dir;
    struct Case {
        const char* name;
        float seconds;
        bool decodedAhead;
    };
    // The lengths stand for the two kinds of sound: 0.3 seconds counts as an effect and 12 seconds
    // as a track.
    const Case cases[] = {{"thud", 0.3f, true}, {"music", 12.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / (std::string(c.name) + ".wav")).string();
        const std::vector<std::uint8_t> wav = toneWav(c.seconds);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        auto clip = std::static_pointer_cast<qv::AudioClip>(loader->load(file, std::string("audio/") + c.name));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->decoded() != nullptr, c.decodedAhead);
        // The counter runs on through both cases, so each takes the difference. The effect adds 0,
        // being decoded already; the track, played here as a one-shot, has to be decoded on the
        // spot and adds 1.
        const int before = device->decodesOnPlay();
        auto* source = qv::GameObject::create("Speaker")->addComponent<qv::AudioSource>();
        source->playOneShot(clip, 1.f);
        EXPECT_EQ(device->decodesOnPlay() - before, c.decodedAhead ? 0 : 1);
        ASSERT_EQ(source->oneShots().size(), 1u);
        EXPECT_TRUE(device->voiceSounding(source->oneShots()[0].voice));
    }
}

// A run that ends while its scene's effects are still being decoded (a test tearing down right
// after a load) closes the device under the decoding threads: each must finish first, or it
// waits for ever on the closed device and so does whoever drops its clip. Tried in a child
// process, the game's own sounds, many times, so that a hang fails the test instead of stopping the suite.
TEST_F(MixerAudioDeviceTest, ClosingTheDeviceWhileEffectsAreDecodingEndsTheRun) {
    // The child opens its own device, and the parent opens none in this test, so no mixer thread
    // is lost in the fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int round = 0; round < 60; ++round) {
            std::unique_ptr<qv::MixerAudioDevice> opened = qv::MixerAudioDevice::open("dummy");
            // The child leaves through _exit, so it runs neither the fixture's teardown nor the
            // rest of the suite. The codes tell the causes apart: 2 for a device that did not
            // open, 3 for a clip that did not load.
            if (!opened) _exit(2);
            std::vector<std::shared_ptr<qv::AudioClip>> clips;
            for (const char* name : {"thud", "splat", "chime", "click", "thud", "splat", "chime", "click"}) {
                const std::string file = std::string(QUIVVLE_CONTENT_DIR) + "/resources/audio/" + name + ".ogg";
                clips.push_back(qv::AudioClip::loadFile(file, std::string("audio/") + name));
                if (!clips.back()) _exit(3);
                // Starts the decode without waiting for it, so with eight clips some are likely to
                // be still at work when the device closes.
                opened->prepareVoice(*clips.back());
            }
            // The device goes before the clips on purpose: this is the order in which a decode
            // could be left waiting on a closed device. Clearing the clips first would not try it.
            opened.reset();
            clips.clear();
        }
        _exit(0);
    }
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid gives 0 while the child still runs; once it has ended, the call reaps
    // it and fills in status.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            // Reaps the killed child, as FAIL returns from the test at once and would leave a
            // zombie behind.
            waitpid(child, &status, 0);
            FAIL() << "the run never ended: a decode outlived its device";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, such as a crash, has no exit code, so this is asked before the
    // code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// No device is handed to the engine here, so the sources run without one. They must still keep
// their state: after ten steps the looping source says it is playing and the one-shot is still
// listed.
TEST_F(MixerAudioDeviceTest, ADeviceThatCannotOpenIsLoggedOnceAndThePlayersStillAnswer) {
    EXPECT_EQ(qv::MixerAudioDevice::open("no-such-driver"), nullptr);
    EXPECT_TRUE(log().contains("[audio] cannot open the sound device ("));
    EXPECT_TRUE(log().contains("the game runs silent"));

    auto* source = qv::GameObject::create("Speaker")->addComponent<qv::AudioSource>();
    source->loop = true;
    source->setClip(toneClip("audio/tune", 1.f));
    source->play();
    source->playOneShot(toneClip("audio/click", 0.2f), 0.5f);
    step(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShots().size(), 1u);
}

TEST_F(MixerAudioDeviceTest, MinimisingOrBackgroundingPausesEverythingUntilTheWindowComesBack) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    ASSERT_TRUE(openDummy());
    struct Case {
        const char* name;
        void (*away)();
        void (*back)();
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of Case.
    const Case cases[] = {
        {"minimised", [] { sendWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }, [] { sendWindowEvent(SDL_WINDOWEVENT_RESTORED); }},
        {"hidden", [] { sendWindowEvent(SDL_WINDOWEVENT_HIDDEN); }, [] { sendWindowEvent(SDL_WINDOWEVENT_SHOWN); }},
        {"background", [] { sendAppEvent(SDL_APP_WILLENTERBACKGROUND); },
         [] { sendAppEvent(SDL_APP_DIDENTERFOREGROUND); }},
    };
    auto* source = qv::GameObject::create("Speaker")->addComponent<qv::AudioSource>();
    source->loop = true;
    source->setClip(toneClip("audio/tune", 1.f));
    source->play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        EXPECT_TRUE(device->paused());
        // SDL_mixer pauses its music stream and its channels separately, so both are asked: the
        // looping source here, the one-shot's channel below.
        EXPECT_TRUE(Mix_PausedMusic());
        source->playOneShot(toneClip("audio/click", 1.f));
        EXPECT_TRUE(Mix_Paused(source->oneShots().back().voice.channel));  // a new sound waits too
        // Empties the peak reached before the pause; what is mixed during the next 120
        // milliseconds must then be exactly 0.
        device->takeMixedPeak();
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_EQ(device->takeMixedPeak(), 0);
        c.back();
        EXPECT_FALSE(device->paused());
        EXPECT_FALSE(Mix_PausedMusic());
        // The tune loops through all three cases, so there is something to hear again however
        // short the one-shot is.
        EXPECT_GT(loudestWithin(2000, std::chrono::seconds(5)), 2000);
    }
    // The pushed events were never polled; they are dropped so that no later test finds them in
    // the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
