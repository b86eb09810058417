#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

class MovingHazards;

namespace qv {
class GameObject;
}

/// The world as the screen shows it to a player: a grid of cells over the camera's view and
/// a small margin, each holding what was seen there. Looks taken a few frames apart add up,
/// so a spinning bar counts as dangerous over its whole sweep and not only where it stood at
/// the last look; a cell whose contents changed between looks is marked as moving. Nothing
/// outside the area is ever asked about: what the camera does not show is unknown.
class SeenWorld {
public:
    /// What a cell held at some look (several at once over time).
    enum Seen : std::uint8_t {
        kGround = 1,   // solid and tagged "Ground": the jelly may pull again from it
        kSolid = 2,    // solid, but nothing to pull from
        kSticky = 4,   // holds the jelly where it touches
        kPortal = 8,   // the restart portal
        kHazard = 16,  // ends the game
        kStar = 32,    // a point to collect
        kMoving = 64,  // held different things at different looks
    };
    static constexpr float kCellSize = 0.25f;
    static constexpr std::uint8_t kTouchable = kGround | kSolid | kSticky | kPortal | kHazard;

    /// Forgets everything and covers this world rectangle. The jelly's own parts are not part
    /// of the world, nor are the moving hazards followed on their own (movers may be null);
    /// the sticky tags are the ones the jelly sticks to.
    void begin(qv::Rect area, const qv::GameObject& jelly, std::vector<std::string> stickyTags,
               const MovingHazards* movers = nullptr);
    /// Looks at every cell once more.
    void look();
    int looks() const { return looks_; }

    qv::Rect area() const { return area_; }
    bool covers(qv::Vec2 world) const { return area_.contains(world); }
    /// Everything seen in the cell of this point over all looks; 0 outside the area.
    std::uint8_t at(qv::Vec2 world) const;

private:
    std::uint8_t classify(qv::Vec2 world) const;

    qv::Rect area_;
    int columns_ = 0;
    int rows_ = 0;
    int looks_ = 0;
    const qv::GameObject* jelly_ = nullptr;
    const MovingHazards* movers_ = nullptr;
    std::vector<std::string> stickyTags_;
    std::vector<std::uint8_t> seen_;  // every look OR-ed together
    std::vector<std::uint8_t> last_;  // the last look alone
};
