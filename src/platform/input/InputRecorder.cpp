#include "platform/input/InputRecorder.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

/// The path as one word a POSIX shell reads back as that path, so the comment's command can be
/// pasted; a newline in it would otherwise end the comment and leave the rest as a bad line.
std::string shellWord(const std::string& path) {
    const auto plain = [](unsigned char c) { return std::isalnum(c) || std::strchr("/._-+,:=@%", c); };
    if (!path.empty() && std::all_of(path.begin(), path.end(), plain)) return path;
    const bool control = std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    std::string word = control ? "$'" : "'";
    for (unsigned char c : path) {
        if (!control) word += c == '\'' ? std::string("'\\''") : std::string(1, static_cast<char>(c));
        else if (c == '\'' || c == '\\') word += {'\\', static_cast<char>(c)};
        else if (c == '\n') word += "\\n";
        else if (c == '\t') word += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            word += hex;
        } else word += static_cast<char>(c);
    }
    return word + "'";
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path, std::uint32_t seed, std::string& whyNot) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        whyNot = std::strerror(errno);
        return nullptr;
    }
    std::fprintf(f, "# Recorded with seed %u: play it again with --seed %u --input %s\n", seed, seed,
                 shellWord(path).c_str());
    // A disk that is already full says so here, before the run, rather than after it.
    if (std::fflush(f) != 0 || std::ferror(f)) {
        whyNot = std::strerror(errno);
        std::fclose(f);
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(f, path));
}

InputRecorder::~InputRecorder() {
    std::string ignored;
    finish(ignored);
}

bool InputRecorder::finish(std::string& whyNot) {
    if (file_) {
        if (std::fclose(file_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
        file_ = nullptr;
    }
    whyNot = failure_;
    return failure_.empty();
}

void InputRecorder::flush() {
    if (std::fflush(file_) == 0 && !std::ferror(file_)) return;
    failure_ = std::strerror(errno);
    Log::error("[input] cannot write the recording " + path_ + ": " + failure_ + "; nothing more is recorded");
}

void InputRecorder::listenTo(InputSystem& input) {
    input.state().setFeedListener([this, &input](const RawInput& e) {
        record(input.framesPolled(), e, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    });
}

float InputRecorder::frameStep(int frame, float seconds) {
    carried_ += seconds;
    // At least one unit: a frame of no time would divide by its length somewhere.
    const double units = std::max(1.0, std::round(carried_ / kStepUnit));
    // Made by one division, so four units are exactly the float 1/60 s a headless frame lasts.
    const float step = static_cast<float>(units) / 240.f;
    carried_ -= step;
    if (step != step_ && file_ && failure_.empty()) {
        std::fprintf(file_, "%d dt %.9g\n", frame, static_cast<double>(step));
        flush();
    }
    step_ = step;
    return step;
}

void InputRecorder::line(int frame, const char* what, Vec2 at) {
    // Nine digits give back the very float, so a replay feeds the game the same positions.
    std::fprintf(file_, "%d %s %.9g %.9g\n", frame, what, static_cast<double>(at.x), static_cast<double>(at.y));
}

void InputRecorder::record(int frame, const RawInput& e, Vec2 frameSize) {
    using K = RawInput::Kind;
    if (!file_ || !failure_.empty()) return;
    if (!(frameSize.x == size_.x && frameSize.y == size_.y)) {
        size_ = frameSize;
        std::fprintf(file_, "size %.9g %.9g\n", static_cast<double>(size_.x), static_cast<double>(size_.y));
    }
    switch (e.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
        if (e.kind != K::PointerMove && e.id != 0) break;
        line(frame, e.kind == K::PointerDown ? "down" : e.kind == K::PointerUp ? "up" : "move", e.position);
        break;
    case K::TouchDown:
        if (finger_ >= 0) break;
        finger_ = e.id;
        line(frame, "down", e.position);
        break;
    case K::TouchMove:
        if (e.id == finger_) line(frame, "move", e.position);
        break;
    case K::TouchUp:
    case K::TouchCancel:
        if (e.id != finger_) break;
        finger_ = -1;
        line(frame, "up", e.position);
        break;
    case K::KeyDown:
    case K::KeyUp:
        if (e.key == KeyCode::None) break;
        std::fprintf(file_, "%d key %s %s\n", frame, e.kind == K::KeyDown ? "down" : "up", keyName(e.key));
        break;
    case K::FocusLost:
    case K::FocusGained:
        std::fprintf(file_, "%d focus %s\n", frame, e.kind == K::FocusLost ? "lost" : "gained");
        break;
    }
    flush();
}

}  // namespace qv
