#pragma once

#include "platform/render/RenderDevice.h"
#include "platform/scene/Engine.h"

#include <functional>
#include <string>
#include <vector>

namespace qv {

class Renderer;

/// Draws each frame at the engine's render hook: the main camera's background, every
/// visible renderer in sort order (see Renderer), then the overlay passes (the user
/// interface) in their order, then presents. app/ adds it as a subsystem and provides it as
/// a service: engine.addSubsystem(&rs); engine.provide<RenderSystem>(&rs).
class RenderSystem final : public Subsystem {
public:
    explicit RenderSystem(RenderDevice& device);
    ~RenderSystem() override;

    RenderDevice& device() { return *device_; }
    /// Draws from now on into another device (textures move over on first use).
    void setDevice(RenderDevice& device);

    using Overlay = std::function<void(RenderDevice&)>;
    /// Adds a pass drawn after the world, lower order first (ties: registration order).
    /// Returns an id for removeOverlay.
    int addOverlay(Overlay pass, int order = 0);
    void removeOverlay(int id);

    /// Writes the next rendered frame (overlays included) to a PNG before presenting it.
    void requestScreenshot(std::string path);
    /// True when the last requested screenshot was written.
    bool screenshotWritten() const { return screenshotWritten_; }

    void render() override;
    void sceneLoaded() override;
    /// The renderers the world pass would draw now, in draw order (tests, debugging): the
    /// active ones the renderers' grid finds near the view. The list is reused: it holds until
    /// the next call or render.
    const std::vector<Renderer*>& visibleRenderers() const;

private:
    /// The frame without presenting it: background, world, overlays.
    void draw(RenderDevice& d);
    // A renderer with what the draw order is made from, read once per frame.
    struct Sorted {
        Renderer* renderer;
        std::uint64_t serial;
        int layer;
        int order;
        float depth;
        bool operator==(const Sorted&) const = default;
    };
    /// Puts the renderers in draw order, starting from the last frame's.
    void order(std::vector<Sorted>& found) const;
    struct Pass {
        int id;
        int order;
        Overlay draw;
    };
    RenderDevice* device_;
    std::vector<Pass> overlays_;
    int nextOverlay_ = 1;
    std::string screenshotPath_;
    bool screenshotWritten_ = false;
    // Reused every frame, so drawing allocates nothing once they have grown.
    mutable std::vector<Renderer*> candidates_;
    mutable std::vector<Sorted> sorted_;
    // The last frame's renderers as they were found, before sorting: while the next frame finds
    // the same ones with the same keys, its order is the last one's and is not made again.
    mutable std::vector<Sorted> lastFound_;
    mutable std::vector<Renderer*> visible_;
    // The last order made, and room to lay the next one out in it.
    mutable std::vector<Sorted> lastOrder_;
    mutable std::vector<Sorted> placed_;
    mutable std::vector<Sorted> unplaced_;
};

}  // namespace qv
