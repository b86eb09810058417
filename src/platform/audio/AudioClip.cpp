/*
 * Turns the encoded bytes of a sound into an AudioClip, reading just enough of them to learn the
 * length and sample rate. loadFile reads the whole file and passes it to fromBytes, which tries
 * the bytes as WAV and then as Ogg Vorbis. Either reader reports through a Format, and a clip is
 * built after one of them succeeds, so a failed decode gives null and not a half-filled clip.
 */
#include "platform/audio/AudioClip.h"

#include "platform/scene/Log.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qv {

namespace {

struct Format {
    float seconds = 0.f;
    int rate = 0;
    int channels = 0;
};

std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A RIFF/WAVE file with PCM samples: the "fmt " chunk gives the layout, "data" the amount.
bool readWav(const std::vector<std::uint8_t>& b, Format& out) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
    int bytesPerFrame = 0;
    // Chunks start after the 12-byte RIFF header, and each has a 4-byte id and a 4-byte size
    // before its body. The walk ends when no full chunk header fits.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = le32(&b[at + 4]);
        const std::uint8_t* body = &b[at + 8];
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= b.size()) {
            out.channels = le16(body + 2);
            out.rate = static_cast<int>(le32(body + 4));
            bytesPerFrame = le16(body + 12);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // The length needs the layout, so a "data" chunk that comes before a usable "fmt " is
            // refused.
            if (out.rate <= 0 || bytesPerFrame <= 0 || out.channels <= 0) return false;
            // The declared size may run past the end of the file, so only bytes really present
            // count. With 4 bytes per frame at 44100 Hz, 176400 bytes are 44100 frames, or 1
            // second.
            std::size_t available = std::min<std::size_t>(size, b.size() - at - 8);
            out.seconds = static_cast<float>(available / bytesPerFrame) / out.rate;
            return true;
        }
        // RIFF pads odd-sized chunks to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return false;
}

// vorbisfile reads from memory through these callbacks.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

std::size_t readMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    std::size_t want = size * count;
    // seekMemory keeps the position within the bytes, so this subtraction cannot wrap below zero.
    std::size_t have = std::min(want, r->bytes->size() - r->at);
    std::memcpy(into, r->bytes->data() + r->at, have);
    r->at += have;
    // Like fread, the result counts whole items, not bytes; a zero size must not divide.
    return size ? have / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                   : static_cast<ogg_int64_t>(r->bytes->size());
    ogg_int64_t to = base + offset;
    // A position equal to the size is allowed, because vorbisfile seeks to the end to measure the
    // stream.
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

bool readOgg(const std::vector<std::uint8_t>& b, Format& out) {
    MemoryReader reader{&b};
    OggVorbis_File file;
    // There is no close callback: the caller owns the bytes, so ov_clear has no source to close.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    double seconds = ov_time_total(&file, -1);
    bool ok = info && seconds >= 0.0;
    if (ok) {
        out.rate = static_cast<int>(info->rate);
        out.channels = info->channels;
        out.seconds = static_cast<float>(seconds);
    }
    ov_clear(&file);
    return ok;
}

std::string baseName(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "sfx/thud.ogg" gives
    // "thud", while a name whose only dot comes first, such as ".ogg", stays whole.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::string path, std::vector<std::uint8_t> bytes) {
    Format format;
    // A WAV attempt that fails may leave rate and channels set, but readOgg overwrites every field
    // when it succeeds.
    if (!readWav(bytes, format) && !readOgg(bytes, format)) {
        Log::error("[audio] cannot decode the sound " + path + " (neither OGG Vorbis nor PCM WAV)");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    // The name must be taken before the next line moves the path away.
    clip->name_ = baseName(path);
    clip->path_ = std::move(path);
    clip->bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    clip->length_ = format.seconds;
    clip->sampleRate_ = format.rate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& file, const std::string& resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("[audio] cannot read the sound " + file);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fromBytes(resourcePath.empty() ? file : resourcePath, std::move(bytes));
}

}  // namespace qv
