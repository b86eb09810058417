/*
 * Listens for the back key and builds a confirmation card out of overlay parts on each request.
 * Nothing is kept between requests: an open card is found again by its object name, and a new one
 * takes its place. Quit passes the request to the engine, while Stay destroys the card's root and
 * with it everything built underneath.
 */
#include "flow/QuitPrompt.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Image.h"

namespace {
constexpr qv::Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr qv::Color kCard = qv::Color::bytes(251, 245, 234);
constexpr qv::Color kTitle = qv::Color::bytes(58, 42, 90);
constexpr qv::Color kQuit = qv::Color::bytes(196, 56, 72);
constexpr qv::Color kStay = qv::Color::bytes(45, 132, 63);
}  // namespace

void QuitPrompt::awake() {
    auto* key = gameObject().addComponent<qv::BackKey>();
    // The callback holds a handle instead of a bare pointer, so a key press after this component
    // is gone does nothing.
    qv::Handle<QuitPrompt> self = this;
    key->onBack = [self] {
        if (self) self->ask();
    };
}

void QuitPrompt::ask() {
    // Removes an open card first, so that repeated requests do not pile up cards under the same
    // name.
    if (qv::GameObject* open = qv::OverlayParts::findOpen(kObjectName)) qv::destroy(open);
    qv::GameObject* root = qv::OverlayParts::root(kObjectName);
    // The dimmed backdrop takes every press, so the menu under the card does not react.
    qv::OverlayParts::stretched("Dim", *root)->addComponent<qv::Image>()->color = kDim;
    qv::GameObject* card = qv::OverlayParts::element("Card", *root, {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 380.f});
    auto* image = card->addComponent<qv::Image>();
    image->color = kCard;
    image->shape = qv::Image::Shape::RoundedRect;
    image->cornerRadius = 40.f;
    image->gloss = false;
    qv::OverlayParts::label(*card, "Quit Quivvle?", {0.f, 90.f}, {700.f, 100.f}, 64, kTitle, qv::Text::FontStyle::Bold);

    // Stay's callback goes through a handle, because the root may already have been destroyed by a
    // later ask().
    qv::Handle<qv::GameObject> target = root;
    qv::OverlayParts::button(*card, "Quit", "Quit", {0.5f, 0.5f}, {-170.f, -80.f}, {300.f, 100.f}, kQuit, [] {
        if (qv::Engine* engine = qv::Engine::current()) engine->requestQuit();
    });
    // Both buttons are 300 wide and their centres lie 340 apart (-170 to 170), which leaves a gap
    // of 40.
    qv::GameObject* stay = qv::OverlayParts::button(*card, "Stay", "Stay", {0.5f, 0.5f}, {170.f, -80.f}, {300.f, 100.f},
                                                    kStay, [target] {
                                                        if (qv::GameObject* o = target.get()) qv::destroy(o);
                                                    });
    // This key sits on the button and gets no onBack of its own; it is what lets Escape keep
    // playing while the card is open.
    stay->addComponent<qv::BackKey>();
}
