#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

/// A sound asset: the file's bytes as stored (OGG Vorbis or WAV) and its length. The bytes
/// stay encoded: music streams from them, and a one-shot is decoded once, by the audio
/// device, the first time it plays.
class AudioClip {
public:
    /// A clip from encoded bytes; null (logged once, naming `path`) when they are neither a
    /// readable OGG Vorbis stream nor a PCM WAV file. The name is the file name without folder
    /// and extension, the way the game's log lines name clips.
    static std::shared_ptr<AudioClip> fromBytes(std::string path, std::vector<std::uint8_t> bytes);
    /// The same from a file; null (logged) when it cannot be read or decoded.
    static std::shared_ptr<AudioClip> loadFile(const std::string& file, const std::string& resourcePath);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::vector<std::uint8_t>& bytes() const { return *bytes_; }
    /// The bytes, shared with a stream that reads them while it plays.
    const std::shared_ptr<const std::vector<std::uint8_t>>& sharedBytes() const { return bytes_; }
    /// Seconds of sound in the clip.
    float length() const { return length_; }
    int sampleRate() const { return sampleRate_; }

    /// Device use: the decoded form a device keeps with the clip (made on first play).
    std::shared_ptr<void>& decoded() const { return decoded_; }
    /// Device use: true once a failure to decode this clip has been logged.
    bool& failureReported() const { return failureReported_; }

private:
    std::string name_;
    std::string path_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    float length_ = 0.f;
    int sampleRate_ = 0;
    mutable std::shared_ptr<void> decoded_;
    mutable bool failureReported_ = false;
};

}  // namespace qv
