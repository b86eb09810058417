#pragma once

#include "platform/input/InputSource.h"
#include "platform/render/Screen.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

/// Replays pointer and key events from a text script (the --input option). One event a line:
///   <frame> down|move|up <x> <y>     pointer at pixels from the bottom-left of the frame
///   <frame> key down|up <name>        a key by name (space, escape, a, left…)
///   <frame> focus lost|gained         the window loses or regains the player's attention
///   <frame> dt <seconds>              from this frame on every frame lasts that long (a run
///                                     recorded at its real frame rate); before the first,
///                                     frames last as the engine makes them (1/60 s headless)
///   <frame> screen <width> <height> <ratio>
///                                     from this frame on the screen the run was played on is
///                                     that many pixels (a frame of 4:3 to 21:9), with that
///                                     pixel ratio (0: the platform reports none); before the
///                                     first, the run's own screen
///   scene <name>                      the run starts in this scene (a game recorded from its
///                                     own load, such as one after a restart)
///   setting <name> <whole number>     a stored setting the run was played with (one that
///                                     changes what an input means); whoever plays the script
///                                     again decides what to do with it
///   size <width> <height>             later x, y are in that reference size and are scaled
///                                     to the real frame
///   # comment                         blank lines and comments are skipped
/// Frames count from 0 (the first frame the game runs). The pointer drives the mouse (button
/// 0) and one touch (finger 0) at once; a held pointer with no event in a frame is held
/// still. Lines must come in frame order.
class ScriptedInput final : public InputSource {
public:
    struct Event {
        int frame = 0;
        RawInput::Kind kind = RawInput::Kind::PointerDown;
        Vec2 position;
        Vec2 referenceSize;  // 0, 0: absolute pixels
        KeyCode key = KeyCode::None;
    };

    /// Null (with each bad line logged by number) when the file cannot be read or holds an
    /// error; a script that only half loaded would play a different game.
    static std::unique_ptr<ScriptedInput> load(const std::string& path);
    static std::unique_ptr<ScriptedInput> parse(const std::string& text, const std::string& sourceName);

    void poll(int frame, InputState& into) override;
    /// How long the given frame lasts: the script's time step for it, else `given`.
    float frameSeconds(int frame, float given) const;
    /// The scene the script starts in; empty when it does not say (the game's first scene).
    const std::string& startScene() const { return startScene_; }
    const std::vector<Event>& events() const { return events_; }
    struct Setting {
        std::string name;
        int value = 0;
    };
    /// The script's setting lines, in their order.
    const std::vector<Setting>& settings() const { return settings_; }
    /// How many frames from frame 0 fit in `seconds` of game time, each lasting as
    /// frameSeconds says: what a limit in game time comes to at the run's own frame rate.
    int framesWithin(double seconds, float given) const;
    /// The screen the script says the given frame was played on; none before its first
    /// screen line.
    std::optional<Screen::Shape> screenAt(int frame) const;
    /// The last frame with an event, a time step or a screen (-1 when empty), so a run knows
    /// when the script is over.
    int lastFrame() const;

private:
    struct Step {
        int frame = 0;
        float seconds = 0.f;
    };
    std::vector<Event> events_;
    std::vector<Step> steps_;  // in frame order
    struct ScreenChange {
        int frame = 0;
        Screen::Shape shape;
    };
    std::vector<ScreenChange> screens_;  // in frame order
    std::string startScene_;
    std::vector<Setting> settings_;
    std::size_t next_ = 0;
};

}  // namespace qv
