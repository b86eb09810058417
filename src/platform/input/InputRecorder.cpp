/*
 * Turns the raw events of a running game into script lines. A listener on the input state passes
 * each event with its frame number and the screen size to record(), which reduces mouse and
 * fingers to one pointer and writes a line for what is left. The file is owned from open() to the
 * destructor, and a size line goes ahead of the first event that needs it.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"

#include <cerrno>
#include <cstring>

namespace qv {

// Mode "w" empties a file that is already there. The first line starts with #, so the script
// parser skips it.
std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path, std::uint32_t seed, std::string& whyNot) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        whyNot = std::strerror(errno);
        return nullptr;
    }
    std::fprintf(f, "# Recorded with seed %u: play it again with --seed %u --input %s\n", seed, seed, path.c_str());
    std::fflush(f);
    return std::unique_ptr<InputRecorder>(new InputRecorder(f));
}

InputRecorder::~InputRecorder() { std::fclose(file_); }

void InputRecorder::listenTo(InputSystem& input) {
    // The listener keeps bare pointers to the recorder and the input system, so both must outlive
    // the feeding. framesPolled() rises only after the sources were polled, so an event fed by a
    // source gets the frame number that source was given.
    input.state().setFeedListener([this, &input](const RawInput& e) {
        record(input.framesPolled(), e, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    });
}

void InputRecorder::line(int frame, const char* what, Vec2 at) {
    // Nine digits give back the very float, so a replay feeds the game the same positions.
    std::fprintf(file_, "%d %s %.9g %.9g\n", frame, what, static_cast<double>(at.x), static_cast<double>(at.y));
}

void InputRecorder::record(int frame, const RawInput& e, Vec2 frameSize) {
    using K = RawInput::Kind;
    // The parser applies a size to the lines after it, so a changed size must be written before
    // the event that came with it.
    if (!(frameSize.x == size_.x && frameSize.y == size_.y)) {
        size_ = frameSize;
        std::fprintf(file_, "size %.9g %.9g\n", static_cast<double>(size_.x), static_cast<double>(size_.y));
    }
    switch (e.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
        // Moves pass whatever their id; presses and releases pass only for button 0.
        if (e.kind != K::PointerMove && e.id != 0) break;
        line(frame, e.kind == K::PointerDown ? "down" : e.kind == K::PointerUp ? "up" : "move", e.position);
        break;
    case K::TouchDown:
        // A second finger is ignored until the first lifts, and one already down does not take
        // over then: only a new TouchDown can.
        if (finger_ >= 0) break;
        finger_ = e.id;
        line(frame, "down", e.position);
        break;
    case K::TouchMove:
        if (e.id == finger_) line(frame, "move", e.position);
        break;
    case K::TouchUp:
    case K::TouchCancel:
        // A cancelled touch is written as a plain "up", as the script has no word for a cancel.
        if (e.id != finger_) break;
        finger_ = -1;
        line(frame, "up", e.position);
        break;
    case K::KeyDown:
    case K::KeyUp:
        // The parser refuses the name "none", and one bad line makes it reject the whole script.
        if (e.key == KeyCode::None) break;
        std::fprintf(file_, "%d key %s %s\n", frame, e.kind == K::KeyDown ? "down" : "up", keyName(e.key));
        break;
    case K::FocusLost:
    case K::FocusGained:
        std::fprintf(file_, "%d focus %s\n", frame, e.kind == K::FocusLost ? "lost" : "gained");
        break;
    }
    std::fflush(file_);
}

}  // namespace qv
