#pragma once

#include "platform/math/Vec2.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qv {

class Renderer;
class Transform;

/// Where the world's renderers lie, in square cells of world space, so a frame looks only at
/// those near the view: a level holds over a thousand renderers and a screen shows a few dozen.
///
/// A renderer whose extent is kept (see Renderer::keptExtent) sits in the cells its world box
/// covers; it is placed again when its transform reports a change of pose (Transform::setWatch)
/// or it reports a change of its own extent. One whose extent changes by itself from frame to
/// frame (a skinned mesh, particles, a line), or that covers more cells than a view does, is
/// offered to every view. Renderers that come and go are found when the scenes' contents change.
///
/// One grid serves the process (every render system and engine): transforms report by number
/// into one queue, so nothing can point at a grid that is gone.
class RendererGrid {
public:
    static RendererGrid& shared();

    /// Every renderer of the running scenes that may reach into the world box [min, max],
    /// active or not, each once, in an order that holds while nothing changes. `out` is cleared
    /// first and keeps its storage.
    void gather(Vec2 min, Vec2 max, std::vector<Renderer*>& out);

    /// How many renderers it holds (as of the last gather).
    std::size_t size() const { return bySerial_.size(); }

    /// World units on a side of a cell.
    static constexpr float kCell = 4.f;

private:
    struct Entry {
        Renderer* renderer = nullptr;
        Transform* transform = nullptr;
        std::uint64_t serial = 0;  // 0: a free slot
        bool everywhere = false;   // offered to every view
        bool placed = false;       // in the cells [x0, x1] × [y0, y1]
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::uint32_t seenIn = 0;  // the last gather that took it
        bool present = false;      // found again while the contents are gathered
    };

    void refreshMembers();
    std::uint32_t add(Renderer& r);
    void remove(std::uint32_t index);
    void place(std::uint32_t index);
    void unplace(Entry& e, std::uint32_t index);
    void takePlacedMoves();
    bool staysInItsCells(const Entry& e) const;
    std::vector<std::uint32_t>& cell(int x, int y);

    std::vector<Entry> entries_;  // slot 0 unused: a watch number of 0 watches nothing
    std::vector<std::uint32_t> free_;
    std::unordered_map<std::uint64_t, std::uint32_t> bySerial_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> everywhere_;  // in the order they joined
    std::uint64_t membersAt_ = 0;
    std::uint32_t gathers_ = 0;
};

}  // namespace qv
