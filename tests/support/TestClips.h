#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A 16-bit mono PCM WAV file of a 440 Hz tone lasting `seconds`, as a file would hold it.
std::vector<std::uint8_t> toneWav(float seconds, int sampleRate = 22050);
/// The same as a clip named after the last part of `path`.
std::shared_ptr<qv::AudioClip> toneClip(const std::string& path, float seconds);
