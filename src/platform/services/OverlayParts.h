#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace qv {

class GameObject;
class Image;

/// The building blocks of the desktop services' own screens (the board, the ads, the share
/// sheet): they are drawn by the game's user interface, in the running scene, above every canvas
/// the game's scenes use, so a scene change takes them away too.
namespace OverlayParts {
/// Above every canvas of the game's scenes.
inline constexpr int kSortingOrder = 1000;

/// A root canvas object named `name`, drawn at `sortingOrder`.
GameObject* root(const std::string& name, int sortingOrder = kSortingOrder);
/// A child element anchored at one point of its parent.
GameObject* element(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size);
/// A child element covering its parent whole.
GameObject* stretched(const std::string& name, GameObject& parent);
/// A dimmed backdrop over the whole of `root` (it takes every press, so nothing under the
/// screen reacts) and a rounded card of `size` at its centre; returns the card.
GameObject* dimmedCard(GameObject& root, Vec2 size);
/// A label that lets the pointer through.
Text* label(GameObject& parent, const std::string& text, Vec2 position, Vec2 size, int fontSize, Color color,
            Text::FontStyle style = Text::FontStyle::Normal);
/// A rounded button with a bold white caption (`fontSize` 0: half the button's height);
/// `onClick` runs on a click.
GameObject* button(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color, std::function<void()> onClick, int fontSize = 0);
/// The first object of that name in the running scene that is not on its way out, or null.
GameObject* findOpen(const std::string& name);
}  // namespace OverlayParts

}  // namespace qv
