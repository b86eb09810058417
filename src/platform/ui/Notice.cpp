/*
 * Shows one short message on a canvas of its own that later removes itself. show() first destroys
 * any open notice, then builds a root with the canvas and the timer, a band under it and the text
 * inside the band. The timer sits on the root, so its end takes the whole notice away.
 */
#include "platform/ui/Notice.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qv {

namespace {

constexpr Color kBand{0.12f, 0.08f, 0.18f, 0.85f};
// Above every canvas the game's scenes and the service screens use.
constexpr int kSortingOrder = 2000;

class NoticeTimer final : public Component {
    QV_COMPONENT(NoticeTimer)
public:
    void update() override {
        left_ -= Time::unscaledDeltaTime();
        if (left_ <= 0.f) destroy(&gameObject());
    }

private:
    float left_ = Notice::kSeconds;
};

}  // namespace

GameObject* Notice::current() {
    // An object already due for destruction may still be listed; skipping it keeps a replaced
    // notice from being taken for the current one.
    for (GameObject* o : allObjects())
        if (o->name() == kObjectName && !o->destroyScheduled()) return o;
    return nullptr;
}

GameObject* Notice::show(const std::string& text) {
    if (!Engine::current()) return nullptr;
    if (GameObject* open = current()) destroy(open);

    GameObject* root = GameObject::create(kObjectName);
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->sortingOrder = kSortingOrder;
    root->addComponent<NoticeTimer>();
    dontDestroyOnLoad(root);

    GameObject* band = GameObject::create("Band");
    band->transform().setParent(&root->transform(), false);
    auto* rect = band->addComponent<RectTransform>();
    // Between the corners, where the menus keep their buttons.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.f};
    // The default centred pivot puts the band's middle 76 below the top edge, so at 100 high it
    // spans 26 to 126.
    rect->anchoredPosition = {0.f, -76.f};
    rect->sizeDelta = {820.f, 100.f};
    auto* image = band->addComponent<Image>();
    image->color = kBand;
    image->shape = Image::Shape::RoundedRect;
    // Half the band's height, so both ends are full half circles.
    image->cornerRadius = 50.f;
    image->gloss = false;
    image->raycastTarget = false;

    GameObject* line = GameObject::create("Text");
    line->transform().setParent(&band->transform(), false);
    auto* lineRect = line->addComponent<RectTransform>();
    // The text covers the whole band: the anchors stretch it and sizeDelta adds nothing.
    lineRect->anchorMin = {0.f, 0.f};
    lineRect->anchorMax = {1.f, 1.f};
    lineRect->sizeDelta = {0.f, 0.f};
    auto* label = line->addComponent<Text>();
    label->text = text;
    label->fontSize = 48;
    label->color = Color::white();
    label->raycastTarget = false;
    return root;
}

}  // namespace qv
