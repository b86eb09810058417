/*
 * Builds overlay screens out of plain scene objects. A screen starts from a root canvas, usually
 * gets a dimmed card, and then has labels and buttons parented to it; positions and sizes are
 * relative to the chosen parent. The returned pointers let the caller adjust parts further, and a
 * screen can be found again later by its root's name.
 */
#include "platform/services/OverlayParts.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qv::OverlayParts {

namespace {
constexpr Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr Color kCard = Color::bytes(251, 245, 234);
}  // namespace

GameObject* root(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::create(name);
    o->addComponent<RectTransform>();
    o->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

GameObject* element(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::create(name);
    o->transform().setParent(&parent.transform(), false);
    auto* rt = o->addComponent<RectTransform>();
    // Equal anchors pin the element to one point, so sizeDelta is its full size and not a margin.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject* stretched(const std::string& name, GameObject& parent) {
    GameObject* o = GameObject::create(name);
    o->transform().setParent(&parent.transform(), false);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    // The anchors already span the parent, so a zero delta makes the element exactly as large and
    // lets it follow the parent's size.
    rt->sizeDelta = {0.f, 0.f};
    return o;
}

GameObject* dimmedCard(GameObject& root, Vec2 size) {
    // The backdrop is created before the card, which makes it the earlier sibling and keeps it
    // behind the card.
    stretched("Dim", root)->addComponent<Image>()->color = kDim;
    GameObject* card = element("Card", root, {0.5f, 0.5f}, {0.f, 0.f}, size);
    auto* image = card->addComponent<Image>();
    image->color = kCard;
    image->shape = Image::Shape::RoundedRect;
    image->cornerRadius = 40.f;
    image->gloss = false;
    return card;
}

Text* label(GameObject& parent, const std::string& text, Vec2 position, Vec2 size, int fontSize, Color color,
            Text::FontStyle style) {
    GameObject* o = element("Text", parent, {0.5f, 0.5f}, position, size);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = style;
    // Without this a caption would catch the press meant for the button it lies on.
    t->raycastTarget = false;
    return t;
}

GameObject* button(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color, std::function<void()> onClick, int fontSize) {
    GameObject* o = element(name, parent, anchor, position, size);
    auto* image = o->addComponent<Image>();
    image->color = color;
    image->shape = Image::Shape::RoundedRect;
    // The caption box is inset 10 units at each side and 5 at top and bottom. A button 90 high
    // with no font size given gets 43, from 90 * 0.48 = 43.2 cut to a whole number.
    label(*o, caption, {0.f, 0.f}, {size.x - 20.f, size.y - 10.f}, fontSize > 0 ? fontSize : static_cast<int>(size.y * 0.48f), Color::white(),
          Text::FontStyle::Bold);
    o->addComponent<Button>()->onClick.addListener(std::move(onClick));
    return o;
}

GameObject* findOpen(const std::string& name) {
    // An object scheduled for destruction can still be listed, so it is skipped; a screen that is
    // closing does not count as open.
    for (GameObject* o : allObjects())
        if (o->name() == name && !o->destroyScheduled()) return o;
    return nullptr;
}

}  // namespace qv::OverlayParts
