/*
 * Writes input, frame lengths and screen shapes as text lines for a replay to read. Lines go to
 * two outputs: whole_, which covers the run and is sent to the file, and game_, which stays in
 * memory and is started again by beginGame(). Both remember the last step, screen and frame size,
 * so these are written again only when one of the outputs differs. After the first write error
 * nothing more reaches the file, while game_ goes on growing. finish() closes the file and gives
 * that error.
 */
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
    // Taking the byte as unsigned keeps isalnum defined for bytes above 127, as in UTF-8 names.
    const auto plain = [](unsigned char c) { return std::isalnum(c) || std::strchr("/._-+,:=@%", c); };
    if (!path.empty() && std::all_of(path.begin(), path.end(), plain)) return path;
    const bool control = std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    // Inside plain quotes a control byte would stay raw, so a path holding one takes the $'...'
    // form, where a newline can be written as \n.
    std::string word = control ? "$'" : "'";
    for (unsigned char c : path) {
        // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'.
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
    return std::unique_ptr<InputRecorder>(new InputRecorder(f, path, seed));
}

// With no file, flush() just empties whole_, so only the game script is kept.
std::unique_ptr<InputRecorder> InputRecorder::inMemory(std::uint32_t seed) {
    return std::unique_ptr<InputRecorder>(new InputRecorder(nullptr, {}, seed));
}

InputRecorder::InputRecorder(std::FILE* file, std::string path, std::uint32_t seed)
    : file_(file), path_(std::move(path)), gameSeed_(seed) {
    whole_.text.reserve(256);
    game_.text.reserve(kGameScriptReserve);
}

InputRecorder::~InputRecorder() {
    std::string ignored;
    finish(ignored);
}

// Setting file_ to null lets the destructor call this again after an explicit finish(): the second
// call closes nothing and gives the same result.
bool InputRecorder::finish(std::string& whyNot) {
    if (file_) {
        if (std::fclose(file_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
        file_ = nullptr;
    }
    whyNot = failure_;
    return failure_.empty();
}

void InputRecorder::flush() {
    if (!file_ || !failure_.empty()) return whole_.text.clear();
    std::fputs(whole_.text.c_str(), file_);
    whole_.text.clear();
    if (std::fflush(file_) == 0 && !std::ferror(file_)) return;
    failure_ = std::strerror(errno);
    Log::error("[input] cannot write the recording " + path_ + ": " + failure_ + "; nothing more is recorded");
}

// The listener keeps references to both objects, so neither may go while input can still be fed.
void InputRecorder::listenTo(InputSystem& input) {
    input.state().setFeedListener([this, &input](const RawInput& e) {
        record(input.framesPolled(), e, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    });
}

float InputRecorder::frameStep(int frame, float seconds) {
    // What rounding leaves out is carried to the next frame, so the steps together follow real
    // time. With units of 1/240 s, 0.0175 s is 4.2 units: the step is 4 units, and about 0.0008 s
    // is carried over.
    carried_ += seconds;
    // At least one unit: a frame of no time would divide by its length somewhere.
    const double units = std::max(1.0, std::round(carried_ / kStepUnit));
    // Made by one division, so four units are exactly the float 1/60 s a headless frame lasts.
    const float step = static_cast<float>(units) / 240.f;
    carried_ -= step;
    char text[32];
    std::snprintf(text, sizeof text, "dt %.9g", static_cast<double>(step));
    // Written when either output lacks it: a game just begun has forgotten the last step and may
    // need its own dt line even if the length did not change.
    if (step != whole_.step || step != game_.step) write(frame, text);
    whole_.step = game_.step = step;
    flush();
    return step;
}

void InputRecorder::frameScreen(int frame, Screen::Shape screen) {
    if (screen == whole_.screen && screen == game_.screen) return;
    char text[80];
    std::snprintf(text, sizeof text, "screen %d %d %.9g", screen.width, screen.height,
                  static_cast<double>(screen.pixelRatio));
    write(frame, text);
    whole_.screen = game_.screen = screen;
    flush();
}

void InputRecorder::beginGame(int frame, std::uint32_t seed, const std::string& scene) {
    game_ = Output{};
    // Room for a long game, so that recording does not allocate in the frames of play.
    game_.text.reserve(kGameScriptReserve);
    game_.firstFrame = frame;
    if (!scene.empty()) game_.text = "scene " + scene + "\n";
    gameSeed_ = seed;
}

void InputRecorder::write(int frame, const char* rest) {
    // Each script counts frames from its own start: in a game begun at frame 500, frame 503 is
    // written as 3. Frames before that start are left out of the script.
    for (Output* out : {&whole_, &game_}) {
        if (frame < out->firstFrame) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%d ", frame - out->firstFrame);
        out->text.append(number).append(rest).append("\n");
    }
}

// The size line carries no frame number and stands before the event it applies to.
void InputRecorder::size(Vec2 frameSize) {
    char text[64];
    std::snprintf(text, sizeof text, "size %.9g %.9g\n", static_cast<double>(frameSize.x),
                  static_cast<double>(frameSize.y));
    for (Output* out : {&whole_, &game_}) {
        if (frameSize.x == out->size.x && frameSize.y == out->size.y) continue;
        out->size = frameSize;
        out->text += text;
    }
}

void InputRecorder::line(int frame, const char* what, Vec2 at) {
    // Nine digits give back the very float, so a replay feeds the game the same positions.
    char text[96];
    std::snprintf(text, sizeof text, "%s %.9g %.9g", what, static_cast<double>(at.x), static_cast<double>(at.y));
    write(frame, text);
}

void InputRecorder::record(int frame, const RawInput& e, Vec2 frameSize) {
    using K = RawInput::Kind;
    size(frameSize);
    switch (e.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
        // Presses and releases count only for id 0, but moves are kept whatever their id.
        if (e.kind != K::PointerMove && e.id != 0) break;
        line(frame, e.kind == K::PointerDown ? "down" : e.kind == K::PointerUp ? "up" : "move", e.position);
        break;
    // One finger is followed at a time and written as the pointer; finger_ is -1 when there is
    // none. While finger 3 is down, a second finger 5 is ignored, and stays so after 3 lifts until
    // it touches again.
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
    {
        if (e.key == KeyCode::None) break;
        char text[48];
        std::snprintf(text, sizeof text, "key %s %s", e.kind == K::KeyDown ? "down" : "up", keyName(e.key));
        write(frame, text);
        break;
    }
    case K::FocusLost:
    case K::FocusGained:
        write(frame, e.kind == K::FocusLost ? "focus lost" : "focus gained");
        break;
    }
    flush();
}

}  // namespace qv
