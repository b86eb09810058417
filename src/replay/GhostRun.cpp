/*
 * Records a jelly's shape frame by frame and converts the recording to and from JSON. addFrame()
 * rounds the offsets as it records, toJson() packs the frames into base64 bytes, and fromJson()
 * checks and unpacks them. Writer and reader must agree on the layout: two floats for the first
 * vertex, then two 16-bit offsets for each other one. A change to it needs a new kVersion, so that
 * fromJson() refuses runs in the old form.
 */
#include "replay/GhostRun.h"

#include "platform/storage/Base64.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kVersion = 1;
constexpr std::size_t kAnchorBytes = 2 * sizeof(float);
constexpr std::size_t kOffsetBytes = 2 * sizeof(std::int16_t);

// The offset in whole kUnit steps: 0.5 becomes 512. It is clamped before the cast, since
// converting a float outside the 16-bit range is undefined; offsets beyond about 32 units are held
// at that distance.
std::int16_t quantise(float offset) {
    const float units = std::round(offset / GhostRun::kUnit);
    return static_cast<std::int16_t>(std::clamp(units, -32767.f, 32767.f));
}

// Little-endian on every machine the game runs on (x86, ARM, WebAssembly); the bytes are
// written as the machine holds them.
template <class T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Reads a value and moves the pointer past it without a bounds check, so the caller must know the
// bytes are there.
template <class T>
T take(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}
}  // namespace

bool GhostRun::addFrame(const std::vector<qv::Vec3>& world) {
    if (world.empty()) return false;
    if (vertexCount == 0) {
        vertexCount = static_cast<int>(world.size());
        // Room for a long game at once, so that recording does not allocate in the frames of play.
        vertices.reserve(static_cast<std::size_t>(kReservedFrames) * world.size());
    }
    if (static_cast<int>(world.size()) != vertexCount) return false;
    const qv::Vec2 anchor = world.front().xy();
    vertices.push_back(anchor);
    for (std::size_t i = 1; i < world.size(); ++i) {
        const qv::Vec2 offset = world[i].xy() - anchor;
        vertices.push_back(anchor + qv::Vec2{quantise(offset.x) * kUnit, quantise(offset.y) * kUnit});
    }
    return true;
}

nlohmann::json GhostRun::toJson() const {
    std::string bytes;
    // With 3 vertices a frame takes 8 + 2 * 4 = 16 bytes. The max keeps an empty run from turning
    // -1 into a huge size.
    bytes.reserve(static_cast<std::size_t>(frameCount()) *
                  (kAnchorBytes + static_cast<std::size_t>(std::max(vertexCount - 1, 0)) * kOffsetBytes));
    for (int f = 0; f < frameCount(); ++f) {
        const qv::Vec2* v = frame(f);
        put(bytes, v[0].x);
        put(bytes, v[0].y);
        for (int i = 1; i < vertexCount; ++i) {
            put(bytes, quantise(v[i].x - v[0].x));
            put(bytes, quantise(v[i].y - v[0].y));
        }
    }
    return {{"version", kVersion}, {"seed", seed},       {"day", day},
            {"distance", distance}, {"flag", flag},       {"script", script}, {"stepPhase", stepPhase},
            {"vertexCount", vertexCount}, {"frames", frameCount()}, {"mesh", qv::base64Encode(bytes)}};
}

std::optional<GhostRun> GhostRun::fromJson(const nlohmann::json& doc, std::string& why) {
    try {
        // Checked first, so the fields of another version are not read at all.
        if (doc.at("version").get<int>() != kVersion) {
            why = "version " + doc.at("version").dump();
            return std::nullopt;
        }
        GhostRun run;
        run.seed = doc.at("seed").get<std::uint32_t>();
        run.day = doc.at("day").get<std::string>();
        run.distance = doc.at("distance").get<float>();
        run.flag = doc.at("flag").get<std::string>();
        run.script = doc.at("script").get<std::string>();
        run.stepPhase = doc.at("stepPhase").get<double>();
        run.vertexCount = doc.at("vertexCount").get<int>();
        const int frames = doc.at("frames").get<int>();
        std::optional<std::string> bytes = qv::base64Decode(doc.at("mesh").get<std::string>());
        const std::size_t perFrame =
            run.vertexCount > 0 ? kAnchorBytes + static_cast<std::size_t>(run.vertexCount - 1) * kOffsetBytes : 0;
        // take() does not check the length, so it must match exactly here: 10 frames of 3 vertices
        // need 160 bytes. Zero frames with no bytes pass; GhostJelly::wear() turns such a run
        // away.
        if (!bytes || run.vertexCount <= 0 || frames < 0 || bytes->size() != perFrame * static_cast<std::size_t>(frames)) {
            why = "the mesh does not hold " + std::to_string(frames) + " frames";
            return std::nullopt;
        }
        run.vertices.reserve(static_cast<std::size_t>(frames) * run.vertexCount);
        const char* at = bytes->data();
        for (int f = 0; f < frames; ++f) {
            // Braces evaluate left to right, so x is read before y, as written; function arguments
            // would not promise that order.
            const qv::Vec2 anchor{take<float>(at), take<float>(at)};
            // Raw float bytes can hold NaN or infinity; the offsets come from integers and cannot.
            if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
                why = "frame " + std::to_string(f) + " is not a place";
                return std::nullopt;
            }
            run.vertices.push_back(anchor);
            for (int i = 1; i < run.vertexCount; ++i) {
                const float dx = take<std::int16_t>(at) * kUnit;
                const float dy = take<std::int16_t>(at) * kUnit;
                run.vertices.push_back(anchor + qv::Vec2{dx, dy});
            }
        }
        return run;
    } catch (const nlohmann::json::exception& e) {
        // A missing key or a value of the wrong type ends here, since at() and get() throw.
        why = e.what();
        return std::nullopt;
    }
}
