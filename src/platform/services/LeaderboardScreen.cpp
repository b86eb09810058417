#include "platform/services/LeaderboardScreen.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace qv {

namespace {

constexpr Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr Color kCard = Color::bytes(251, 245, 234);
constexpr Color kInk = Color::bytes(58, 42, 90);
constexpr Color kTitle = Color::bytes(214, 51, 64);
constexpr Color kButton = Color::bytes(72, 184, 96);
constexpr int kMaxRows = 10;
// Above every canvas the game's scenes use.
constexpr int kSortingOrder = 1000;

GameObject* element(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::create(name);
    o->transform().setParent(&parent.transform(), false);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

Text* label(GameObject& parent, const std::string& text, Vec2 position, Vec2 size, int fontSize, Color color,
            Text::FontStyle style = Text::FontStyle::Normal) {
    GameObject* o = element("Text", parent, {0.5f, 0.5f}, position, size);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = style;
    t->raycastTarget = false;
    return t;
}

}  // namespace

GameObject* LeaderboardScreen::current() {
    for (GameObject* o : allObjects())
        if (o->name() == kObjectName && !o->destroyScheduled()) return o;
    return nullptr;
}

GameObject* LeaderboardScreen::show(const std::string& title, const std::vector<std::string>& rows) {
    if (GameObject* open = current()) destroy(open);

    GameObject* root = GameObject::create(kObjectName);
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->sortingOrder = kSortingOrder;

    // The dimmed backdrop takes every press, so nothing under the screen reacts to it.
    GameObject* dim = GameObject::create("Dim");
    dim->transform().setParent(&root->transform(), false);
    auto* dimRect = dim->addComponent<RectTransform>();
    dimRect->anchorMin = {0.f, 0.f};
    dimRect->anchorMax = {1.f, 1.f};
    dimRect->sizeDelta = {0.f, 0.f};
    dim->addComponent<Image>()->color = kDim;

    const int shown = rows.empty() ? 1 : std::min<int>(static_cast<int>(rows.size()), kMaxRows);
    const float rowHeight = 56.f;
    const float cardHeight = 300.f + rowHeight * static_cast<float>(shown);
    GameObject* card = element("Card", *root, {0.5f, 0.5f}, {0.f, 0.f}, {820.f, cardHeight});
    auto* cardImage = card->addComponent<Image>();
    cardImage->color = kCard;
    cardImage->shape = Image::Shape::RoundedRect;
    cardImage->cornerRadius = 40.f;
    cardImage->gloss = false;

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

    GameObject* close = element("Close", *card, {0.5f, 0.5f}, {0.f, -top + 80.f}, {360.f, 100.f});
    auto* closeImage = close->addComponent<Image>();
    closeImage->color = kButton;
    closeImage->shape = Image::Shape::RoundedRect;
    label(*close, "Close", {0.f, 0.f}, {340.f, 90.f}, 48, Color::white(), Text::FontStyle::Bold);
    Handle<GameObject> target = root;
    close->addComponent<Button>()->onClick.addListener([target] {
        if (GameObject* o = target.get()) destroy(o);
    });
    return root;
}

}  // namespace qv
