#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/MaterialEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererGrid.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace qv {

RenderSystem::RenderSystem(RenderDevice& device) : device_(&device) {
    Screen::setSize(device.width(), device.height());
}

void RenderSystem::setDevice(RenderDevice& device) {
    device_ = &device;
    Screen::setSize(device.width(), device.height());
}

RenderSystem::~RenderSystem() { Engine::withdrawFromCurrent(this); }

int RenderSystem::addOverlay(Overlay pass, int order) {
    int id = nextOverlay_++;
    Pass p{id, order, std::move(pass)};
    // upper_bound lands behind equal orders, which keeps ties in registration order: with orders 0
    // and 5 present, another 0 goes between them.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Pass& q) { return o < q.order; });
    overlays_.insert(at, std::move(p));
    return id;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const Pass& p) { return p.id == id; });
}

void RenderSystem::requestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotWritten_ = false;
}

const std::vector<Renderer*>& RenderSystem::visibleRenderers() const {
    const Camera* cam = Camera::main();
    const Vec3 camAt = cam ? cam->transform().position() : Vec3{};
    // The world the frame shows; without a camera nothing is drawn but what goes everywhere.
    Vec2 min{1.f, 1.f}, max{0.f, 0.f};
    if (cam && device_->width() > 0 && device_->height() > 0) {
        const float ppu = cam->pixelsPerUnit();
        const Vec2 half{0.5f * static_cast<float>(device_->width()) / ppu, 0.5f * static_cast<float>(device_->height()) / ppu};
        min = camAt.xy() - half;
        max = camAt.xy() + half;
    }
    RendererGrid& grid = RendererGrid::shared();
    grid.gather(min, max, candidates_);
    // The lists hold as many as the view finds, which grows as the view goes on into the level:
    // room for every renderer is made when they come, so no frame of play grows them.
    if (sorted_.capacity() < grid.size())
        for (std::vector<Sorted>* list : {&sorted_, &lastFound_, &lastOrder_, &placed_, &unplaced_}) list->reserve(grid.size());
    if (visible_.capacity() < grid.size()) visible_.reserve(grid.size());
    const float camZ = camAt.z;
    std::vector<Sorted>& found = sorted_;
    found.clear();
    for (Renderer* r : candidates_)
        if (r->isActiveAndEnabled())
            found.push_back(Sorted{r, r->serial(), r->sortingLayer, r->sortingOrder, r->transform().position().z - camZ});
    if (found == lastFound_) return visible_;
    lastFound_ = found;
    order(found);
    visible_.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        visible_.push_back(found[i].renderer);
        found[i].renderer->drawPlace_ = static_cast<int>(i);
    }
    lastOrder_ = found;
    return visible_;
}

// A frame's change to the list is mostly small (a star taken, the pull line shown, a label
// moved nearer): laid out in the last frame's order, the list is sorted but for those, and an
// insertion sort moves only them. When too much has moved (a new scene) it sorts afresh.
// The order is total (creation order breaks every tie), so both ways give the same one.
void RenderSystem::order(std::vector<Sorted>& found) const {
    auto before = [](const Sorted& a, const Sorted& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first, so nearer covers it
        return a.serial < b.serial;
    };
    placed_.assign(lastOrder_.size(), Sorted{});
    unplaced_.clear();
    for (const Sorted& s : found) {
        const int at = s.renderer->drawPlace_;
        if (at >= 0 && static_cast<std::size_t>(at) < lastOrder_.size() && lastOrder_[at].renderer == s.renderer)
            placed_[at] = s;
        else
            unplaced_.push_back(s);
    }
    found.clear();
    for (const Sorted& s : placed_)
        if (s.renderer) found.push_back(s);
    found.insert(found.end(), unplaced_.begin(), unplaced_.end());
    std::size_t moves = 0;
    const std::size_t budget = 8 * found.size() + 64;
    for (std::size_t i = 1; i < found.size(); ++i) {
        const Sorted s = found[i];
        std::size_t j = i;
        for (; j > 0 && before(s, found[j - 1]); --j) {
            if (++moves > budget) {
                found[j] = s;
                std::sort(found.begin(), found.end(), before);
                return;
            }
            found[j] = found[j - 1];
        }
        found[j] = s;
    }
}

void RenderSystem::render() {
    RenderDevice& d = *device_;
    draw(d);
    if (!screenshotPath_.empty()) {
        std::vector<std::uint8_t> px = d.readPixels();
        // An empty read counts as a failure. The path is cleared either way, so a request is tried
        // once.
        screenshotWritten_ = !px.empty() && writePng(screenshotPath_, d.width(), d.height(), px.data());
        if (screenshotWritten_) Log::info("[render] screenshot written to " + screenshotPath_);
        screenshotPath_.clear();
    }
    d.present();
}

// The new scene is drawn once, unseen, while its load still holds the screen: text rasters,
// texture uploads and shape pictures are made now instead of in its first frame. The next
// frame clears and draws over it. Particle systems draw nothing before they emit, so the dot
// that those without a picture of their own draw is made here too.
void RenderSystem::sceneLoaded() {
    draw(*device_);
    MaterialEffects::softDot()->deviceId(*device_);
}

void RenderSystem::draw(RenderDevice& d) {
    // Has to come before the camera is asked for pixelsPerUnit(), because cameras read the screen
    // size.
    Screen::setSize(d.width(), d.height());
    Camera* cam = Camera::main();
    d.clear(cam ? cam->backgroundColor : Color::black());
    if (cam) {
        ViewTransform view;
        Vec3 p = cam->transform().position();
        view.cameraPosition = p.xy();
        view.cameraZ = p.z;
        view.pixelsPerUnit = cam->pixelsPerUnit();
        view.pixelWidth = d.width();
        view.pixelHeight = d.height();
        view.time = Time::time();
        for (Renderer* r : visibleRenderers()) r->draw(d, view);
    }
    // A renderer or pass may leave its clip set, and it would cut whatever draws next, so it is
    // lifted before the first pass and after each one.
    d.setClipRect(std::nullopt);
    // A pass must not add or remove overlays while it runs, since the loop holds iterators into
    // this vector.
    for (const Pass& pass : overlays_) {
        pass.draw(d);
        d.setClipRect(std::nullopt);
    }
}

}  // namespace qv
