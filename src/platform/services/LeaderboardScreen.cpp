/*
 * Builds the leaderboard card out of overlay parts, either as plain rows of text or as one online
 * board with Watch buttons. Both ways first remove the screen that is open, found by its object
 * name, then make a new root, a dimmed card on it, and the labels and buttons placed from the
 * card's middle. No state is kept between calls: switching boards builds the whole screen again
 * from data held by the button.
 */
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
#include <memory>

namespace qv {

namespace {

using OverlayParts::label;

constexpr Color kInk = Color::bytes(58, 42, 90);
constexpr Color kTitle = Color::bytes(198, 47, 56);
constexpr Color kButton = Color::bytes(45, 132, 63);
// showBoards relies on this being the two columns times kEntriesPerColumn; a larger value would
// index past kColumnX.
constexpr int kMaxRows = 10;
constexpr float kMargin = 40.f;  // reference pixels kept clear above and below the card

// The online boards' card fits the narrowest phone held sideways (1333 x 750 reference pixels
// at 48 points a finger): the title and the card's own buttons stand on the left, the board's
// ten runs in two columns of five on the right.
constexpr Vec2 kBoardsCard{1280.f, 640.f};
constexpr float kPanelX = -470.f;
// The centres are 460 apart, the width of one entry: from the rank's left edge at x - 230 to the
// Watch button's right edge at x + 230.
constexpr float kColumnX[] = {-80.f, 380.f};
constexpr float kEntryPitch = 112.f;
constexpr int kEntriesPerColumn = 5;
constexpr std::size_t kNameLetters = 12;  // more would run under the Watch button

// The first letters of a name, whole UTF-8 characters only.
std::string shortened(const std::string& name, std::size_t letters) {
    std::size_t at = 0;
    // Only a byte that starts a character is counted; UTF-8 continuation bytes (10xxxxxx) are
    // passed over. With 12 letters allowed, the loop stops at the start of the 13th, so a
    // 12-letter name stays whole and a longer one is cut there and gets the ellipsis.
    for (std::size_t count = 0; at < name.size(); ++at)
        if ((static_cast<unsigned char>(name[at]) & 0xc0) != 0x80 && count++ == letters) break;
    return at < name.size() ? name.substr(0, at) + "\u2026" : name;
}

void closeButton(GameObject& card, GameObject& root, Vec2 position, Vec2 size) {
    Handle<GameObject> target = &root;
    // The button holds a handle and not a pointer, so a press after the root has gone does
    // nothing.
    GameObject* close = OverlayParts::button(card, "Close", "Close", {0.5f, 0.5f}, position, size, kButton, [target] {
        if (GameObject* o = target.get()) destroy(o);
    });
    close->addComponent<BackKey>();
}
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
    // The 300 is the room for everything but the rows and the best. Ten rows without a best need
    // 300 + 560 = 860, more than the 710 allowed on a canvas 750 high, so they take two columns
    // and the card shrinks to 300 + 280 = 580.
    const int columns = 300.f + rowHeight * static_cast<float>(shown) + bestHeight > canvasHeight - kMargin ? 2 : 1;
    // Rounded up, so an odd row goes to the left column: seven rows in two columns stand as four
    // and three.
    const int perColumn = (shown + columns - 1) / columns;
    const float cardHeight = 300.f + rowHeight * static_cast<float>(perColumn) + bestHeight;
    GameObject* card = OverlayParts::dimmedCard(*root, {columns == 2 ? 1240.f : 820.f, cardHeight});

    const float top = cardHeight * 0.5f;
    label(*card, title, {0.f, top - 80.f}, {760.f, 100.f}, 64, kTitle, Text::FontStyle::Bold);
    if (emptyLine) label(*card, kEmptyRow, {0.f, top - 170.f}, {760.f, rowHeight}, 40, kInk);
    for (int i = 0; i < shown && !emptyLine; ++i) {
        // Rows fill the left column first. With four to a column, row index 5 is the second one on
        // the right. When there are no rows perColumn is 0, but then the loop never gets here.
        const float y = top - 170.f - rowHeight * static_cast<float>(i % perColumn);
        const float x = columns == 2 ? (i < perColumn ? -310.f : 310.f) : 0.f;
        label(*card, std::to_string(i + 1) + ".", {x - 240.f, y}, {120.f, rowHeight}, 40, kInk, Text::FontStyle::Bold);
        label(*card, rows[i], {x + 60.f, y}, {420.f, rowHeight}, 40, kInk);
    }
    if (!yourBest.empty()) {
        // Measured from the longer column, so the best stands below both.
        const float y = top - 170.f - rowHeight * static_cast<float>(perColumn) - 30.f;
        label(*card, kYourBest, {-140.f, y}, {320.f, rowHeight}, 40, kTitle, Text::FontStyle::Bold);
        label(*card, yourBest, {160.f, y}, {320.f, rowHeight}, 40, kInk, Text::FontStyle::Bold);
    }

    closeButton(*card, *root, {0.f, -top + 80.f}, {360.f, 100.f});
    return root;
}

GameObject* LeaderboardScreen::showBoards(const std::string& title, std::vector<Board> boards,
                                          const std::string& yourBest, std::size_t open) {
    if (GameObject* was = current()) destroy(was);
    GameObject* root = OverlayParts::root(kObjectName);
    GameObject* card = OverlayParts::dimmedCard(*root, kBoardsCard);
    const float top = kBoardsCard.y * 0.5f;

    Text* heading = label(*card, title, {kPanelX, top - 90.f}, {300.f, 150.f}, 52, kTitle, Text::FontStyle::Bold);
    heading->wrap = true;
    // An index past the end falls back to the first board. With no boards at all, board stays null
    // and the card shows only the empty line.
    if (open >= boards.size()) open = 0;
    const Board* board = boards.empty() ? nullptr : &boards[open];
    if (board) label(*card, board->title, {kPanelX, top - 210.f}, {300.f, 60.f}, 44, kInk, Text::FontStyle::Bold);
    if (boards.size() > 1) {
        // Wraps round, so the button on the last board leads back to the first.
        const std::size_t next = (open + 1) % boards.size();
        // Held through a shared pointer, so that copying the button's callback does not copy the
        // boards. The press itself passes a copy on, as showBoards takes its boards by value.
        auto shared = std::make_shared<std::vector<Board>>(std::move(boards));
        OverlayParts::button(*card, "ShowBoard", (*shared)[next].title, {0.5f, 0.5f}, {kPanelX, top - 310.f},
                             {300.f, 100.f}, kButton, [title, shared, yourBest, next] {
                                 showBoards(title, *shared, yourBest, next);
                             }, 44);
        // The boards were moved into shared above, so the pointer is taken again from their new
        // home.
        board = &(*shared)[open];
    }
    if (!yourBest.empty()) {
        label(*card, kYourBest, {kPanelX, top - 430.f}, {300.f, 50.f}, 36, kTitle, Text::FontStyle::Bold);
        label(*card, yourBest, {kPanelX, top - 480.f}, {300.f, 50.f}, 36, kInk, Text::FontStyle::Bold);
    }
    closeButton(*card, *root, {kPanelX, -top + 80.f}, {300.f, 100.f});

    const std::size_t shown = board ? std::min<std::size_t>(board->entries.size(), kMaxRows) : 0;
    if (shown == 0) label(*card, kEmptyRow, {(kColumnX[0] + kColumnX[1]) * 0.5f, 0.f}, {800.f, 60.f}, 40, kInk);
    for (std::size_t i = 0; i < shown; ++i) {
        const Entry& entry = board->entries[i];
        const float x = kColumnX[i / kEntriesPerColumn];
        // Centres the five places on the card: the first is at 112 * 2 = 224, the third at 0 and
        // the fifth at -224. Entry index 7 is thus the middle one of the right column.
        const float y = kEntryPitch * (static_cast<float>(kEntriesPerColumn - 1) * 0.5f - static_cast<float>(i % kEntriesPerColumn));
        // The place comes from the entry, not from its position in the list; the Watch button's
        // object name below uses the position.
        label(*card, std::to_string(entry.rank) + ".", {x - 195.f, y}, {70.f, 100.f}, 36, kInk, Text::FontStyle::Bold);
        label(*card, shortened(entry.name, kNameLetters), {x - 45.f, y + 22.f}, {220.f, 50.f}, 34, kInk)->alignment =
            Text::Alignment::MiddleLeft;
        label(*card, entry.distance, {x - 45.f, y - 24.f}, {220.f, 50.f}, 34, kInk)->alignment = Text::Alignment::MiddleLeft;
        if (entry.watch)
            OverlayParts::button(*card, std::string(kWatch) + "-" + std::to_string(i + 1), kWatch, {0.5f, 0.5f},
                                 {x + 150.f, y}, {160.f, 100.f}, kButton, entry.watch, 40);
    }
    return root;
}

}  // namespace qv
