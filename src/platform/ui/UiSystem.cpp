/*
 * Runs the canvases: lays them out, routes pointer events to handlers and draws the graphics as an
 * overlay pass. pollInput handles the queued events and then refreshes the hover. draw walks
 * canvases and graphics from back to front and raycast walks the same order backwards, so what is
 * seen on top is hit first. presses_ ties a held pointer to the handler it went down on until Up
 * or Cancel.
 */
#include "platform/ui/UiSystem.h"

#include "platform/input/InputState.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace qv {
namespace {

// Lists an element before its children, so children are drawn over their parent. An inactive
// object drops its whole subtree, while a disabled graphic drops just itself.
void collectGraphics(Transform& t, std::vector<Graphic*>& out) {
    GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (Graphic* g = componentCast<Graphic>(c.get()); g && g->enabled()) out.push_back(g);
    for (Transform* child : t.children()) collectGraphics(*child, out);
}

/// The nearest active handler on the element or above it, up to the canvas.
Component* handlerFor(GameObject* element) {
    // Climbing lets a press on a button's label reach the button. A null element skips the loop
    // and gives null; the root canvas is itself checked before the climb stops.
    for (Transform* t = element ? &element->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (componentCast<PointerHandler>(c.get()) && c->isActiveAndEnabled()) return c.get();
        if (t->gameObject().getComponent<Canvas>() && t->gameObject().getComponent<Canvas>()->isRootCanvas()) break;
    }
    return nullptr;
}

UiPointerEvent eventFor(int pointerId, Vec2 position, Vec2 delta, Vec2 pressPosition) {
    return {pointerId, position, delta, pressPosition};
}

}  // namespace

UiSystem::~UiSystem() {
    detach();
    Engine::withdrawFromCurrent(this);
}

void UiSystem::attach(RenderSystem& renderSystem, int order) {
    detach();
    renderSystem_ = &renderSystem;
    overlayId_ = renderSystem.addOverlay([this](RenderDevice& device) { draw(device); }, order);
}

void UiSystem::detach() {
    // The render system may have gone first at shut-down (it then withdrew from the engine);
    // only a live one holds our pass.
    if (renderSystem_ && Engine::find<RenderSystem>() == renderSystem_) renderSystem_->removeOverlay(overlayId_);
    renderSystem_ = nullptr;
    overlayId_ = 0;
}

const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder() {
    // Kept between calls to reuse its storage. The next call rewrites the list behind the returned
    // reference, so finish with it or copy it before anything calls this again.
    static std::vector<Canvas*> canvases;
    canvases.clear();
    for (Canvas* c : allComponentsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Insertion keeps equal orders in scene order; there are a handful of canvases.
        auto at = canvases.end();
        while (at != canvases.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
        canvases.insert(at, c);
    }
    return canvases;
}

const std::vector<Graphic*>& UiSystem::graphicsInDrawOrder(Canvas& canvas) {
    static std::vector<Graphic*> graphics;
    graphics.clear();
    collectGraphics(canvas.transform(), graphics);
    return graphics;
}

void UiSystem::layout(Vec2 screenSize) {
    for (Canvas* c : canvasesInDrawOrder()) c->layout(screenSize);
}

GameObject* UiSystem::raycast(Vec2 screenPoint) {
    const auto& canvases = canvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto& graphics = graphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget) continue;
            RectTransform* rt = (*g)->rectTransform();
            if (rt && rt->containsWorldPoint(screenPoint)) return &(*g)->gameObject();
        }
    }
    return nullptr;
}

UiSystem::Press* UiSystem::findPress(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

bool UiSystem::isPressing(int pointerId) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
}

void UiSystem::pollInput() {
    // Hit tests need the rectangles for the current screen size, so layout comes before the
    // events.
    layout({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    InputState* state = Engine::find<InputState>();
    if (!state) return;
    // Handlers may add or remove elements; the state's event list is not touched by them.
    for (const PointerEvent& e : state->pointerEvents()) handle(e, state);
    updateHover(*state);
}

void UiSystem::updateHover(const InputState& state) {
    Component* now = nullptr;
    if (state.hasMouse()) {
        const Vec3 at = state.mousePosition();
        if (GameObject* hit = raycast({at.x, at.y})) now = handlerFor(hit);
    }
    if (now == hovered_.get()) return;
    // Exit goes out before enter, so the old handler has dropped its hover when the new one takes
    // it.
    if (Component* left = hovered_.get()) dynamic_cast<PointerHandler*>(left)->onPointerExit();
    hovered_ = now;
    if (now) dynamic_cast<PointerHandler*>(now)->onPointerEnter();
}

void UiSystem::handle(const PointerEvent& e, InputState* state) {
    switch (e.phase) {
    case PointerPhase::Down: {
        // A second Down without an Up replaces the old press, keeping at most one entry per
        // pointer for findPress.
        std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
        GameObject* hit = raycast(e.position);
        if (!hit) return;
        // Captured even when no handler is found, so a plain panel still takes the pointer. A Down
        // that hits nothing is not recorded, and its later Move and Up are ignored here.
        if (state) state->capture(e.pointerId);
        Component* handler = handlerFor(hit);
        presses_.push_back({e.pointerId, handler, e.position, e.position});
        if (handler) componentCast<PointerHandler>(handler)->onPointerDown(eventFor(e.pointerId, e.position, {}, e.position));
        return;
    }
    case PointerPhase::Move: {
        Press* press = findPress(e.pointerId);
        if (!press) return;
        Vec2 delta = e.position - press->lastPosition;
        press->lastPosition = e.position;
        // The drag goes to the handler first pressed, wherever the pointer is now, and a move of
        // zero length is not reported.
        if (Component* handler = press->handler.get(); handler && (delta.x != 0.f || delta.y != 0.f))
            componentCast<PointerHandler>(handler)->onDrag(eventFor(e.pointerId, e.position, delta, press->pressPosition));
        return;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
        Press* found = findPress(e.pointerId);
        if (!found) return;
        // Copied because the erase below invalidates found. With the entry removed before the
        // callbacks, isPressing is already false inside them.
        Press press = *found;
        std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
        Component* handler = press.handler.get();
        if (!handler) return;
        UiPointerEvent ev = eventFor(e.pointerId, e.position, e.position - press.lastPosition, press.pressPosition);
        // Cancel stops after this call. A click also needs the release to land on an element with
        // the same handler: down on a button's label and up on its background counts, up on its
        // neighbour does not.
        componentCast<PointerHandler>(handler)->onPointerUp(ev);
        // The up handler may have switched the element off; a click needs it still there.
        if (e.phase == PointerPhase::Up && press.handler.get() && handlerFor(raycast(e.position)) == handler)
            componentCast<PointerHandler>(handler)->onPointerClick(ev);
        return;
    }
    }
}

void UiSystem::draw(RenderDevice& device) {
    // Laid out again for the size of the device being drawn to, which also takes in changes made
    // since pollInput.
    layout({static_cast<float>(device.width()), static_cast<float>(device.height())});
    UiPainter painter(device, shapes_, 1.f);
    for (Canvas* canvas : canvasesInDrawOrder()) {
        painter.setCanvasScale(canvas->scaleFactor());
        for (Graphic* g : graphicsInDrawOrder(*canvas)) g->draw(painter);
    }
    painter.flush();
}

}  // namespace qv
