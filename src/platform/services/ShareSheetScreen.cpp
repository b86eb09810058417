#include "platform/services/ShareSheetScreen.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/OverlayParts.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <filesystem>
#include <system_error>

namespace qv::ShareSheetScreen {

namespace {
constexpr Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr Color kCard = Color::bytes(251, 245, 234);
constexpr Color kInk = Color::bytes(58, 42, 90);
constexpr Color kMuted = Color::bytes(138, 122, 168);
constexpr Color kTitle = Color::bytes(91, 44, 158);
constexpr Color kAction = Color::bytes(72, 150, 220);
constexpr Color kClose = Color::bytes(72, 184, 96);
constexpr float kPicture = 520.f;
}  // namespace

GameObject* current() { return OverlayParts::findOpen(kObjectName); }

GameObject* show(const Content& content, Actions actions) {
    if (GameObject* open = current()) destroy(open);
    GameObject* root = OverlayParts::root(kObjectName);
    // The dimmed backdrop takes every press, so nothing under the sheet reacts to it.
    OverlayParts::stretched("Dim", *root)->addComponent<Image>()->color = kDim;

    GameObject* card = OverlayParts::element("Card", *root, {0.5f, 0.5f}, {0.f, 0.f}, {1300.f, 760.f});
    auto* cardImage = card->addComponent<Image>();
    cardImage->color = kCard;
    cardImage->shape = Image::Shape::RoundedRect;
    cardImage->cornerRadius = 40.f;
    cardImage->gloss = false;

    // The picture as the receiving app gets it; a file that is missing shows as an empty frame.
    GameObject* frame = OverlayParts::element("Picture", *card, {0.5f, 0.5f}, {-340.f, 40.f}, {kPicture, kPicture});
    auto* picture = frame->addComponent<Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // Only the data folder's own file: a link there is not followed out of it. One that cannot
    // be read shows as the empty frame too, not as a blank white card.
    std::error_code ec;
    const bool file = std::filesystem::symlink_status(content.imagePath, ec).type() == std::filesystem::file_type::regular;
    std::shared_ptr<Texture> texture = file ? Texture::loadPng(content.imagePath) : nullptr;
    if (texture) {
        picture->setSprite(Sprite::fromTexture(texture));
    } else {
        picture->color = kMuted;
    }

    OverlayParts::label(*card, content.subject, {300.f, 270.f}, {600.f, 90.f}, 64, kTitle, Text::FontStyle::Bold);
    Text* text = OverlayParts::label(*card, content.text, {300.f, 150.f}, {600.f, 110.f}, 48, kInk);
    text->wrap = true;
    // The link is not shown: the phones' sheets leave it out of what they hand on.
    Text* path = OverlayParts::label(*card, content.imagePath, {300.f, 0.f}, {600.f, 160.f}, 26, kMuted);
    path->wrap = true;

    OverlayParts::button(*card, "Copy", "Copy", {0.5f, 0.5f}, {150.f, -200.f}, {280.f, 100.f}, kAction, std::move(actions.copy),
                         40);
    OverlayParts::button(*card, "OpenFolder", "Open folder", {0.5f, 0.5f}, {450.f, -200.f}, {280.f, 100.f}, kAction,
                         std::move(actions.openFolder), 40);
    Handle<GameObject> target = root;
    // The sheet is in front of whatever opened it, so Escape (the phone's back) shuts it first.
    OverlayParts::button(*card, "Close", "Close", {0.5f, 0.5f}, {300.f, -310.f}, {580.f, 100.f}, kClose, [target] {
        if (GameObject* o = target.get()) destroy(o);
    })->addComponent<BackKey>();
    return root;
}

}  // namespace qv::ShareSheetScreen
