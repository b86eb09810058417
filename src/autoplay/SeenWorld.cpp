/*
 * Samples the physics colliders at cell centres into a grid of bit flags that can then be read by
 * world position. begin sizes and clears the grid, each look merges a fresh sample into it, and at
 * reads the merged result without querying physics. The jelly and movers passed to begin are kept
 * as pointers, so they must outlive the looks.
 */
#include "autoplay/SeenWorld.h"

#include "autoplay/MovingHazards.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

void SeenWorld::begin(qv::Rect area, const qv::GameObject& jelly, std::vector<std::string> stickyTags,
                      const MovingHazards* movers) {
    area_ = area;
    // Rounding up keeps a partial last cell: a width of 10.1 gives 40.4, so 41 columns.
    columns_ = std::max(1, static_cast<int>(std::ceil(area.width / kCellSize)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area.height / kCellSize)));
    looks_ = 0;
    jelly_ = &jelly;
    movers_ = movers;
    stickyTags_ = std::move(stickyTags);
    seen_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
    last_.assign(seen_.size(), 0);
}

void SeenWorld::look() {
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            const qv::Vec2 centre{area_.x + (column + 0.5f) * kCellSize, area_.y + (row + 0.5f) * kCellSize};
            const std::size_t i = static_cast<std::size_t>(row) * columns_ + column;
            const std::uint8_t now = classify(centre);
            // The first look has only the zeros from begin to compare with, which would mark every
            // occupied cell as moving.
            if (looks_ > 0 && now != last_[i]) seen_[i] |= kMoving;
            seen_[i] |= now;
            last_[i] = now;
        }
    ++looks_;
}

std::uint8_t SeenWorld::at(qv::Vec2 world) const {
    if (!covers(world) || seen_.empty()) return 0;
    // An offset of 10 in an area 10 wide divides to 40; the clamp keeps it in column 39.
    const int column = std::min(columns_ - 1, static_cast<int>((world.x - area_.x) / kCellSize));
    const int row = std::min(rows_ - 1, static_cast<int>((world.y - area_.y) / kCellSize));
    return seen_[static_cast<std::size_t>(row) * columns_ + column];
}

std::uint8_t SeenWorld::classify(qv::Vec2 world) const {
    std::uint8_t kinds = 0;
    for (qv::Collider2D* c : qv::Physics2D::overlapPoint(world)) {
        const qv::GameObject& owner = c->gameObject();
        if (jelly_ && (&owner == jelly_ || owner.transform().isChildOf(jelly_->transform()))) continue;
        if (movers_ && movers_->isPart(owner)) continue;
        const std::string& tag = owner.tag();
        // A trigger with any other tag leaves no mark, even "hazard".
        if (c->isTrigger()) {
            if (tag == "Point") kinds |= kStar;
            continue;
        }
        // Each solid collider adds one kind, the first match winning; overlapping colliders
        // combine.
        if (tag == "hazard") kinds |= kHazard;
        else if (tag == "RestartPortal") kinds |= kPortal;
        else if (std::find(stickyTags_.begin(), stickyTags_.end(), tag) != stickyTags_.end()) kinds |= kSticky;
        else if (tag == "Ground") kinds |= kGround;
        else kinds |= kSolid;
    }
    return kinds;
}
