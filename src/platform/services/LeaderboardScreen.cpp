/*
 * Builds a modal score card from a title and a list of rows, and takes it down again. The root
 * covers the screen with a dimmed backdrop, the card grows with the number of rows shown, and the
 * Close button destroys the root with everything under it. No pointer to the open screen is
 * stored: it is looked up by object name when needed.
 */
#include "platform/services/LeaderboardScreen.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace qv {

namespace {

using OverlayParts::element;
using OverlayParts::label;

constexpr Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr Color kCard = Color::bytes(251, 245, 234);
constexpr Color kInk = Color::bytes(58, 42, 90);
constexpr Color kTitle = Color::bytes(198, 47, 56);
constexpr Color kButton = Color::bytes(45, 132, 63);
constexpr int kMaxRows = 10;
}  // namespace

GameObject* LeaderboardScreen::current() { return OverlayParts::findOpen(kObjectName); }

GameObject* LeaderboardScreen::show(const std::string& title, const std::vector<std::string>& rows) {
    if (GameObject* open = current()) destroy(open);

    GameObject* root = OverlayParts::root(kObjectName);
    // The dimmed backdrop takes every press, so nothing under the screen reacts to it.
    OverlayParts::stretched("Dim", *root)->addComponent<Image>()->color = kDim;

    // At least one line is reserved, for the message shown when there are no rows; rows past the
    // tenth are left out. Three rows give a card 300 + 3 * 56 = 468 high.
    const int shown = rows.empty() ? 1 : std::min<int>(static_cast<int>(rows.size()), kMaxRows);
    const float rowHeight = 56.f;
    const float cardHeight = 300.f + rowHeight * static_cast<float>(shown);
    GameObject* card = element("Card", *root, {0.5f, 0.5f}, {0.f, 0.f}, {820.f, cardHeight});
    auto* cardImage = card->addComponent<Image>();
    cardImage->color = kCard;
    cardImage->shape = Image::Shape::RoundedRect;
    cardImage->cornerRadius = 40.f;
    cardImage->gloss = false;

    // Offsets count from the card's centre, so the top edge is at half the height. For three rows
    // top is 234, the rows sit at 64, 8 and -48, and Close at -154.
    const float top = cardHeight * 0.5f;
    label(*card, title, {0.f, top - 80.f}, {760.f, 100.f}, 64, kTitle, Text::FontStyle::Bold);
    if (rows.empty()) {
        label(*card, kEmptyRow, {0.f, top - 170.f}, {760.f, rowHeight}, 40, kInk);
    } else {
        for (int i = 0; i < shown; ++i) {
            const float y = top - 170.f - rowHeight * static_cast<float>(i);
            label(*card, std::to_string(i + 1) + ".", {-240.f, y}, {120.f, rowHeight}, 40, kInk, Text::FontStyle::Bold);
            label(*card, rows[i], {60.f, y}, {420.f, rowHeight}, 40, kInk);
        }
    }

    // The button's callback holds a handle instead of a raw pointer, so it can tell when the
    // screen is already gone.
    Handle<GameObject> target = root;
    GameObject* close = OverlayParts::button(*card, "Close", "Close", {0.5f, 0.5f}, {0.f, -top + 80.f}, {360.f, 100.f},
                                             kButton, [target] {
                                                 if (GameObject* o = target.get()) destroy(o);
                                             });
    close->addComponent<BackKey>();
    return root;
}

}  // namespace qv
