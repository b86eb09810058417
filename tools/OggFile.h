#pragma once

#include <filesystem>
#include <vector>

/// Encodes mono samples (−1..1) as an OGG Vorbis file at the given quality (−0.1..1; 0 is
/// about 64 kbit/s at 44.1 kHz). The file is written in one go beside its place and renamed.
bool writeOgg(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate, float quality);
