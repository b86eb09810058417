#pragma once

#include <string>

namespace qv {

class GameObject;

/// A short line of text for the player in a dark pill at the top of the screen, over every
/// scene's canvas; it takes no presses, outlives scene changes and goes away by itself after a
/// few real seconds (paused time does not hold it). Showing another replaces the one on screen.
class Notice {
public:
    /// Builds the notice in the running engine; null without one.
    static GameObject* show(const std::string& text);
    /// The notice on screen, or null.
    static GameObject* current();

    static constexpr const char* kObjectName = "Notice";
    static constexpr float kSeconds = 4.f;
};

}  // namespace qv
