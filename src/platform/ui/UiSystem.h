#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Handle.h"
#include "platform/ui/UiPainter.h"

#include <vector>

namespace qv {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputState;
class RenderDevice;
class RenderSystem;
struct PointerEvent;

/// The user interface in the frame. At the input hook (add it after the InputSystem) it lays
/// out every canvas for the current screen size and turns this frame's pointer events into
/// element events: the topmost raycast-target element under a press (higher canvases first,
/// then later siblings and children over their parents) takes it; the press goes to the
/// nearest PointerHandler on that element or its ancestors, which then gets every drag and
/// the release, and a click when the release is over the same handler. A press that lands on
/// any element is captured, so world input never sees it.
///
/// Drawing is an overlay pass of the render system, after the world: canvases in ascending
/// sortingOrder, elements in hierarchy order.
///
///     UiSystem ui; engine.addSubsystem(&ui); engine.provide<UiSystem>(&ui); ui.attach(renderSystem);
class UiSystem final : public Subsystem {
public:
    UiSystem() = default;
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Draws the user interface as an overlay pass of that render system.
    void attach(RenderSystem& renderSystem, int order = 0);
    void detach();

    void pollInput() override;
    void sceneUnloading() override {
        presses_.clear();
        hovered_ = nullptr;
    }

    /// Lays out every root canvas for a screen of that size (pixels).
    static void layout(Vec2 screenSize);
    /// Root canvases in draw order: ascending sortingOrder, equal orders in scene order.
    /// The list is reused: it holds until the next call.
    static const std::vector<Canvas*>& canvasesInDrawOrder();
    /// The enabled graphics of a canvas that are drawn, in draw order; reused like the canvases.
    static const std::vector<Graphic*>& graphicsInDrawOrder(Canvas& canvas);
    /// The topmost raycast-target element under the screen point, or null.
    static GameObject* raycast(Vec2 screenPoint);

    /// Delivers one pointer event; captures the pointer in state when a press lands on an element.
    void handle(const PointerEvent& e, InputState* state);
    /// Lays out for the device's frame size and draws every canvas.
    void draw(RenderDevice& device);
    /// True while a press that began on the user interface is held.
    bool isPressing(int pointerId) const;

private:
    struct Press {
        int pointerId;
        Handle<Component> handler;  // null when the element has no handler
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    Press* findPress(int pointerId);
    /// Tells the handler under the mouse that it is, and the one it left that it is not.
    void updateHover(const InputState& state);

    std::vector<Press> presses_;
    Handle<Component> hovered_;
    ShapeTextures shapes_;
    RenderSystem* renderSystem_ = nullptr;
    int overlayId_ = 0;
};

}  // namespace qv
