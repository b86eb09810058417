#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One game kept to be raced and watched: the level it was played on (its seed, and its day
/// for the day's level), how far it went, the flag the jelly wore, the input script that plays
/// it again, and the jelly as it was drawn in every frame of play.
///
/// A frame is the jelly's mesh in world units. It is kept as its first vertex and every other
/// vertex's offset from it in 1/1024 of a unit (16 bits each): some 0.05 pixels on a 720-pixel
/// screen, and about 0.7 MB a minute in its file. What a run holds in memory is already that,
/// so a ghost read back draws exactly what was recorded.
struct GhostRun {
    std::uint32_t seed = 0;
    std::string day;  // "YYYY-MM-DD" for the day's level; empty for another
    float distance = 0.f;
    std::string flag;
    std::string script;
    double stepPhase = 0.0;  // Time::fixedAccumulated() as the game began, to watch it as it was
    int vertexCount = 0;
    std::vector<qv::Vec2> vertices;  // frame after frame, vertexCount each

    int frameCount() const { return vertexCount > 0 ? static_cast<int>(vertices.size()) / vertexCount : 0; }
    /// Frame i's vertices start here (i below frameCount()).
    const qv::Vec2* frame(int i) const { return vertices.data() + static_cast<std::size_t>(i) * vertexCount; }
    /// Adds a frame as it will be kept. The first frame fixes the vertex count; a frame with
    /// another count is refused (false).
    bool addFrame(const std::vector<qv::Vec3>& world);

    nlohmann::json toJson() const;
    /// Nothing, with the reason in `why`, when the document is not a whole run.
    static std::optional<GhostRun> fromJson(const nlohmann::json& doc, std::string& why);

    static constexpr float kUnit = 1.f / 1024.f;
    static constexpr int kReservedFrames = 2 * 60 * 60;  // two minutes of play
};
