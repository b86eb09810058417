#pragma once

#include "platform/input/InputState.h"
#include "platform/math/Vec2.h"
#include "platform/render/Screen.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace qv {

class InputSystem;

/// Writes the pointer and key events of a run to a file in the input script format
/// (ScriptedInput), each under the frame it came in, so the run can be played again with
/// --input and the same seed. The pointer is the primary mouse button, or the first finger
/// down while no other is (a script has one pointer); other buttons and fingers are left out.
/// Every line is flushed as it is written, so a run that is killed keeps what it recorded.
/// A write that fails (a full disk) is logged once, and later events are not written: a
/// recording with a hole would play back another run.
///
/// Beside the file, the recorder keeps the script of the game being played in memory, from
/// where that game began (beginGame) with its frames counted from there: what the leaderboard
/// replays to check one game without the games before it.
class InputRecorder {
public:
    /// Null (with the reason in whyNot) when the file cannot be written.
    static std::unique_ptr<InputRecorder> open(const std::string& path, std::uint32_t seed, std::string& whyNot);
    /// A recorder of the game being played only, with no file.
    static std::unique_ptr<InputRecorder> inMemory(std::uint32_t seed);
    ~InputRecorder();
    /// Closes the file; false, with the reason in whyNot, when the recording did not all reach
    /// it (the first write that failed, or the close itself). Once only.
    bool finish(std::string& whyNot);
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Records every event the system's state is fed from now on.
    void listenTo(InputSystem& input);
    /// A new game begins with the given frame, played with this seed from the load of `scene`
    /// (empty: the game's first scene, the run's own start).
    void beginGame(int frame, std::uint32_t seed, const std::string& scene);
    /// The game being played as an input script, its frames counted from its beginning.
    const std::string& gameScript() const { return game_.text; }
    std::uint32_t gameSeed() const { return gameSeed_; }
    /// The frame of the run the game script's frame 0 is.
    int gameFirstFrame() const { return game_.firstFrame; }

    /// One event of the given frame; the frame size is that of the screen it was given on.
    void record(int frame, const RawInput& e, Vec2 frameSize);
    /// The length the given frame will last, made from the one the clock gave it: rounded to
    /// a whole number of kStepUnit (what rounding leaves is carried to the next frame, so play
    /// keeps up with the clock) and written as a `dt` line whenever it changes, so that a
    /// window's run at any frame rate plays back frame for frame. Frames of exactly 1/60 s, as
    /// every headless frame is, write nothing: that is what a script's frames last by default.
    float frameStep(int frame, float seconds);
    /// The screen the given frame is played on, as it stands when the frame begins (what its
    /// steps, input and updates see): a `screen` line whenever it changes, so that a run on a
    /// phone (or turned, or zoomed) plays back on its own screen. A 1280 × 720 screen with no
    /// pixel ratio, every headless run's, writes nothing: a script's replay has that one.
    void frameScreen(int frame, Screen::Shape screen);
    static constexpr float kStepUnit = 1.f / 240.f;

private:
    /// What one output has been told, so each says its own size and step again only when
    /// they change for it.
    struct Output {
        std::string text;
        Vec2 size;
        float step = 1.f / 60.f;  // the length of the frame before, as a replay plays it
        Screen::Shape screen;     // the screen of the frame before, as a replay plays it
        int firstFrame = 0;       // the output's frame 0
    };
    static constexpr std::size_t kGameScriptReserve = 256 * 1024;
    InputRecorder(std::FILE* file, std::string path, std::uint32_t seed);
    /// Writes one line of the given frame to both outputs ("size" lines carry no frame).
    void write(int frame, const char* rest);
    void size(Vec2 frameSize);
    void line(int frame, const char* what, Vec2 at);
    /// Flushes what record() wrote; the first failure is kept and logged.
    void flush();

    std::FILE* file_;
    std::string path_;
    std::string failure_;  // why the recording is incomplete; empty while it is whole
    Output whole_;  // the file's (its text is what is not yet written)
    Output game_;
    std::uint32_t gameSeed_;
    double carried_ = 0.0;  // clock time the rounded steps have not yet played
    int finger_ = -1;  // the finger that stands for the pointer, -1 while none is down
};

}  // namespace qv
