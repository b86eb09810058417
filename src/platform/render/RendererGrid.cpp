#include "platform/render/RendererGrid.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// A renderer over more cells than this (a sky, a long ground) is offered to every view: moving
// it from cell to cell would cost more than looking at it, and it is seldom far off screen.
constexpr int kMostCells = 16;

int cellOf(float world) {
    // Far-flung boxes share the outermost cells instead of overflowing the cell number.
    const float c = std::floor(world / RendererGrid::kCell);
    return static_cast<int>(std::clamp(c, -1.0e6f, 1.0e6f));
}

std::uint64_t keyOf(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

}  // namespace

RendererGrid& RendererGrid::shared() {
    static RendererGrid grid;
    return grid;
}

std::vector<std::uint32_t>& RendererGrid::cell(int x, int y) { return cells_[keyOf(x, y)]; }

void RendererGrid::gather(Vec2 min, Vec2 max, std::vector<Renderer*>& out) {
    out.clear();
    refreshMembers();
    takePlacedMoves();
    if (out.capacity() < bySerial_.size()) out.reserve(bySerial_.size());
    const std::uint32_t query = ++gathers_;
    for (std::uint32_t i : everywhere_) {
        entries_[i].seenIn = query;
        out.push_back(entries_[i].renderer);
    }
    if (!(min.x <= max.x && min.y <= max.y)) return;
    auto take = [&](const std::vector<std::uint32_t>& inCell) {
        for (std::uint32_t i : inCell) {
            Entry& e = entries_[i];
            if (e.seenIn == query) continue;
            e.seenIn = query;
            out.push_back(e.renderer);
        }
    };
    const int x0 = cellOf(min.x), x1 = cellOf(max.x), y0 = cellOf(min.y), y1 = cellOf(max.y);
    // A view wider than the cells in use (a camera zoomed far out) looks at each of them.
    if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) > static_cast<double>(cells_.size())) {
        for (const auto& [key, inCell] : cells_) {
            const int x = static_cast<int>(static_cast<std::int32_t>(key >> 32)), y = static_cast<int>(static_cast<std::int32_t>(key & 0xffffffffu));
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) take(inCell);
        }
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            auto found = cells_.find(keyOf(x, y));
            if (found != cells_.end()) take(found->second);
        }
}

// Gathered again only when objects or components have come or gone. An entry whose renderer
// is gone is dropped without touching it or its transform (both may be freed); serial numbers
// are never reused, so a new renderer at a freed one's address is not taken for it.
void RendererGrid::refreshMembers() {
    if (membersAt_ == sceneContentsVersion()) return;
    for (Entry& e : entries_) e.present = false;
    for (Renderer* r : allComponentsOfType<Renderer>()) {
        auto at = bySerial_.find(r->serial());
        const std::uint32_t index = at != bySerial_.end() ? at->second : add(*r);
        entries_[index].present = true;
    }
    for (std::uint32_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].serial && !entries_[i].present) remove(i);
    membersAt_ = sceneContentsVersion();
}

std::uint32_t RendererGrid::add(Renderer& r) {
    if (entries_.empty()) entries_.emplace_back();
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    Entry& e = entries_[index];
    e = Entry{};
    e.renderer = &r;
    e.transform = &r.transform();
    e.serial = r.serial();
    bySerial_[e.serial] = index;
    // A transform reports to one number: a second renderer on it could not hear its moves, so
    // it goes to every view instead.
    const std::uint32_t watching = e.transform->watch();
    const bool shared = watching && watching < entries_.size() && watching != index && entries_[watching].serial &&
                        entries_[watching].transform == e.transform;
    if (shared) {
        e.everywhere = true;
        everywhere_.push_back(index);
        return index;
    }
    e.transform->setWatch(index);
    place(index);
    return index;
}

void RendererGrid::remove(std::uint32_t index) {
    Entry& e = entries_[index];
    unplace(e, index);
    if (e.everywhere) everywhere_.erase(std::find(everywhere_.begin(), everywhere_.end(), index));
    bySerial_.erase(e.serial);
    e = Entry{};
    free_.push_back(index);
}

void RendererGrid::unplace(Entry& e, std::uint32_t index) {
    if (!e.placed) return;
    for (int y = e.y0; y <= e.y1; ++y)
        for (int x = e.x0; x <= e.x1; ++x) {
            std::vector<std::uint32_t>& c = cell(x, y);
            auto at = std::find(c.begin(), c.end(), index);
            if (at != c.end()) c.erase(at);
        }
    e.placed = false;
}

// Also brings the transform's world pose up to date, which the watch relies on (see
// Transform::moved): a stale transform is not told of its parent's moves.
void RendererGrid::place(std::uint32_t index) {
    Entry& e = entries_[index];
    if (e.everywhere && e.transform->watch() != index) return;  // sharing a transform: stays
    static_cast<void>(e.transform->localToWorld());
    Vec2 min, max;
    const Renderer::Extent kind = e.renderer->worldExtent(min, max);
    bool everywhere = kind == Renderer::Extent::Changing;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    if (kind == Renderer::Extent::Box) {
        x0 = cellOf(min.x);
        x1 = cellOf(max.x);
        y0 = cellOf(min.y);
        y1 = cellOf(max.y);
        // Not a number leaves the box empty: such a renderer draws nowhere.
        if (!(min.x <= max.x && min.y <= max.y)) x1 = x0 - 1;
        everywhere = static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells;
    }
    if (everywhere != e.everywhere) {
        if (everywhere) everywhere_.push_back(index);
        else everywhere_.erase(std::find(everywhere_.begin(), everywhere_.end(), index));
        e.everywhere = everywhere;
    }
    if (everywhere || x1 < x0) {
        unplace(e, index);
        return;
    }
    if (e.placed && e.x0 == x0 && e.x1 == x1 && e.y0 == y0 && e.y1 == y1) return;
    unplace(e, index);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cell(x, y).push_back(index);
    e.placed = true;
    e.x0 = x0;
    e.x1 = x1;
    e.y0 = y0;
    e.y1 = y1;
}

// Most of what moves every frame off screen (a star bobbing and pulsing) stays in the one cell it
// is in: a circle round its origin that holds its box however the transform turns and scales it
// tells so without making its world matrix (the origin needs only the ancestors', which a later
// move of theirs then still reaches it through, see Transform::moved). Only for one cell, so a
// renderer is never kept in cells more than one away from where it is.
bool RendererGrid::staysInItsCells(const Entry& e) const {
    if (!e.placed || e.everywhere || e.x0 != e.x1 || e.y0 != e.y1) return false;
    Vec2 lo, hi;
    if (e.renderer->keptExtentOf(lo, hi) != Renderer::Extent::Box) return false;
    // Each level of the chain stretches a vector by at most its larger scale.
    float stretch = 1.f;
    for (const Transform* t = e.transform; t; t = t->parent()) {
        const Vec3 s = t->localScale();
        stretch *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    const float reach = std::sqrt(std::max(lo.x * lo.x, hi.x * hi.x) + std::max(lo.y * lo.y, hi.y * hi.y)) * stretch;
    const Vec2 at = e.transform->position().xy();
    // Not a number fails every comparison, and is placed the long way.
    return at.x - reach >= static_cast<float>(e.x0) * kCell && at.x + reach <= static_cast<float>(e.x1 + 1) * kCell &&
           at.y - reach >= static_cast<float>(e.y0) * kCell && at.y + reach <= static_cast<float>(e.y1 + 1) * kCell;
}

// A number may be stale: its renderer gone (the slot free, or given to another renderer, which
// is then placed once more than it needed). Numbers are taken in the order they came.
void RendererGrid::takePlacedMoves() {
    std::vector<std::uint32_t>& moved = movedWatchedTransforms();
    for (std::size_t k = 0; k < moved.size(); ++k) {
        const std::uint32_t index = moved[k];
        if (index == 0 || index >= entries_.size() || !entries_[index].serial) continue;
        Entry& e = entries_[index];
        if (e.transform->watch() != index) continue;
        e.transform->watchSeen();
        if (!staysInItsCells(e)) place(index);
    }
    moved.clear();
}

}  // namespace qv
