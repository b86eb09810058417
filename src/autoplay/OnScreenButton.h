#pragma once

#include "platform/math/Vec2.h"

#include <optional>
#include <string_view>

/// Finds a button the way a player does: by the word written on it, where it is drawn on the
/// screen, and only when nothing else is drawn over it and it can be pressed.
namespace OnScreenButton {
/// The screen point (pixels from the bottom-left) at the middle of the interactable button
/// labelled exactly `label` that is on top there; none when no such button shows.
std::optional<qv::Vec2> find(std::string_view label);
}  // namespace OnScreenButton
