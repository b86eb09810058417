/*
 * Builds a sine tone in memory as a complete WAV file, header first and samples after, so audio
 * tests need no file on disk.
 */
#include "support/TestClips.h"

#include <cmath>
#include <numbers>

namespace {
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    // WAV numbers are little-endian, lowest byte first: 44100 is 0xAC44 and becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

std::vector<std::uint8_t> toneWav(float seconds, int sampleRate) {
    const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
    // The size counts what follows this field: 36 header bytes plus two per sample, so 4000 frames
    // give 8036.
    put32(b, 36 + frames * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<std::uint32_t>(sampleRate));
    put32(b, static_cast<std::uint32_t>(sampleRate * 2));
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A peak of 12000 fits a signed 16-bit sample, so the cast below cannot overflow.
        double s = std::sin(2.0 * std::numbers::pi * 440.0 * i / sampleRate) * 12000.0;
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return b;
}

std::shared_ptr<qv::AudioClip> toneClip(const std::string& path, float seconds) {
    return qv::AudioClip::fromBytes(path, toneWav(seconds));
}
