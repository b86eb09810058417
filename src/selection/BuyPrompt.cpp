/*
 * Puts up the purchase question as an overlay card and reports the player's answer through a
 * callback. No pointer to the card is stored: current finds it by its object name, which is also
 * how ask clears an open card before building the next.
 */
#include "selection/BuyPrompt.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/BackKey.h"

namespace BuyPrompt {

namespace {
constexpr qv::Color kInk = qv::Color::bytes(58, 42, 90);
// The colours of the screen's own buy and select buttons.
constexpr qv::Color kBuy = qv::Color::bytes(122, 62, 200);
constexpr qv::Color kCancel = qv::Color::bytes(45, 132, 63);
}  // namespace

qv::GameObject* current() { return qv::OverlayParts::findOpen(kObjectName); }

qv::GameObject* ask(const std::string& playerName, int cost, std::function<void()> onBuy) {
    if (qv::GameObject* open = current()) qv::destroy(open);
    qv::GameObject* root = qv::OverlayParts::root(kObjectName);
    qv::GameObject* card = qv::OverlayParts::dimmedCard(*root, {820.f, 420.f});
    // For "South Korea" at a cost of 200 this reads "Buy South Korea", then "for 200 stars?" on a
    // second line.
    qv::Text* question = qv::OverlayParts::label(*card, "Buy " + playerName + "\nfor " + std::to_string(cost) + " stars?",
                                                 {0.f, 80.f}, {760.f, 180.f}, 60, kInk, qv::Text::FontStyle::Bold);
    question->wrap = true;

    // Both buttons close through this handle, so a card already gone makes close do nothing.
    qv::Handle<qv::GameObject> target = root;
    auto close = [target] {
        if (qv::GameObject* o = target.get()) qv::destroy(o);
    };
    qv::OverlayParts::button(*card, "Buy", "Buy", {0.5f, 0.5f}, {-190.f, -110.f}, {320.f, 110.f}, kBuy,
                             [close, onBuy = std::move(onBuy)] {
                                 close();
                                 if (onBuy) onBuy();
                             });
    qv::GameObject* cancel =
        qv::OverlayParts::button(*card, "Cancel", "Cancel", {0.5f, 0.5f}, {190.f, -110.f}, {320.f, 110.f}, kCancel, close);
    cancel->addComponent<qv::BackKey>();
    return root;
}

}  // namespace BuyPrompt
