#include "platform/services/LeaderboardScreen.h"

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace qv {

namespace {

using OverlayParts::label;

constexpr Color kInk = Color::bytes(58, 42, 90);
constexpr Color kTitle = Color::bytes(198, 47, 56);
constexpr Color kButton = Color::bytes(45, 132, 63);
constexpr int kMaxRows = 10;
constexpr float kMargin = 40.f;  // reference pixels kept clear above and below the card
}  // namespace

GameObject* LeaderboardScreen::current() { return OverlayParts::findOpen(kObjectName); }

GameObject* LeaderboardScreen::show(const std::string& title, const std::vector<std::string>& rows,
                                    const std::string& yourBest) {
    if (GameObject* open = current()) destroy(open);

    GameObject* root = OverlayParts::root(kObjectName);
    // With the player's own best shown, an empty board needs no line saying so.
    const bool emptyLine = rows.empty() && yourBest.empty();
    const int shown = emptyLine ? 1 : std::min<int>(static_cast<int>(rows.size()), kMaxRows);
    const float rowHeight = 56.f;
    const float bestHeight = yourBest.empty() ? 0.f : 100.f;
    // A phone held sideways is too short for ten rows one under another (its canvas is laid
    // out in independent pixels, about 750 reference pixels high): there they stand in two
    // columns, and the Close button stays on the screen.
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const auto* canvas = root->getComponent<Canvas>();
    const float canvasHeight =
        screen.y / Canvas::scaleFor(screen, canvas->referenceResolution, canvas->matchWidthOrHeight, Screen::pixelRatio());
    const int columns = 300.f + rowHeight * static_cast<float>(shown) + bestHeight > canvasHeight - kMargin ? 2 : 1;
    const int perColumn = (shown + columns - 1) / columns;
    const float cardHeight = 300.f + rowHeight * static_cast<float>(perColumn) + bestHeight;
    GameObject* card = OverlayParts::dimmedCard(*root, {columns == 2 ? 1240.f : 820.f, cardHeight});

    const float top = cardHeight * 0.5f;
    label(*card, title, {0.f, top - 80.f}, {760.f, 100.f}, 64, kTitle, Text::FontStyle::Bold);
    if (emptyLine) label(*card, kEmptyRow, {0.f, top - 170.f}, {760.f, rowHeight}, 40, kInk);
    for (int i = 0; i < shown && !emptyLine; ++i) {
        const float y = top - 170.f - rowHeight * static_cast<float>(i % perColumn);
        const float x = columns == 2 ? (i < perColumn ? -310.f : 310.f) : 0.f;
        label(*card, std::to_string(i + 1) + ".", {x - 240.f, y}, {120.f, rowHeight}, 40, kInk, Text::FontStyle::Bold);
        label(*card, rows[i], {x + 60.f, y}, {420.f, rowHeight}, 40, kInk);
    }
    if (!yourBest.empty()) {
        const float y = top - 170.f - rowHeight * static_cast<float>(perColumn) - 30.f;
        label(*card, kYourBest, {-140.f, y}, {320.f, rowHeight}, 40, kTitle, Text::FontStyle::Bold);
        label(*card, yourBest, {160.f, y}, {320.f, rowHeight}, 40, kInk, Text::FontStyle::Bold);
    }

    Handle<GameObject> target = root;
    GameObject* close = OverlayParts::button(*card, "Close", "Close", {0.5f, 0.5f}, {0.f, -top + 80.f}, {360.f, 100.f},
                                             kButton, [target] {
                                                 if (GameObject* o = target.get()) destroy(o);
                                             });
    close->addComponent<BackKey>();
    return root;
}

}  // namespace qv
