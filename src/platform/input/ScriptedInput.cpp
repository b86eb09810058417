/*
 * Reads a text script of input, one entry a line, and plays it back frame by frame. parse() sorts
 * the lines into lists of events, time steps and screens, beside the settings and the start scene
 * that precede them. It refuses a frame number lower than the one before, and the rest leans on
 * that order: the lookups by frame search the lists by halves, and poll() walks the events once
 * with a cursor. One bad line refuses the whole script.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/render/AssetFiles.h"
#include "platform/render/Screen.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

namespace qv {

namespace {
// Pixels: a reference size of at least one pixel and positions within this keep every scaled
// position finite on any screen.
constexpr float kMaxCoordinate = 100000.f;
// The longest frame the engine's clock gives, so a script cannot ask for a longer one.
constexpr float kMaxFrameSeconds = 1.f / 3.f;
// Screens a player plays on: an 8K monitor's frame has 7680 pixels across, and a browser's
// pixel ratio runs from a quarter (zoomed out to 25 %) to some 20 (a phone zoomed to 500 %).
// Outside them a replay would frame a world no device shows.
constexpr long long kMaxScreenPixels = 16384;
constexpr float kMinPixelRatio = 0.25f;
constexpr float kMaxPixelRatio = 20.f;

// One to 64 letters, digits, underscores or hyphens. The cast matters: isalnum() is undefined for
// a negative char, which a byte above 127 can be.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}
}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::load(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        Log::error("[input] cannot read input script " + path);
        return nullptr;
    }
    return parse(*text, path);
}

// Goes on after a bad line so that one attempt logs them all, each with its line number, and
// returns null at the end if there was one.
std::unique_ptr<ScriptedInput> ScriptedInput::parse(const std::string& text, const std::string& sourceName) {
    auto script = std::unique_ptr<ScriptedInput>(new ScriptedInput());
    std::istringstream lines(text);
    std::string line;
    Vec2 reference;
    bool ok = true;
    int number = 0;
    auto fail = [&](const std::string& why) {
        Log::error("[input] " + sourceName + ":" + std::to_string(number) + ": " + why);
        ok = false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A # starts a comment anywhere in a line. Blank and comment lines are skipped but still
        // counted, so the numbers in messages match the file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        std::string extra;
        if (first == "size") {
            float w = 0.f, h = 0.f;
            // The ranges are written as a negated "inside" test so that a NaN fails too. Reading
            // one more word must fail, or the line has something left over. The size holds for the
            // pointer lines after it, until the next size line.
            if (!(words >> w >> h) || !(w >= 1.f && w <= kMaxCoordinate) || !(h >= 1.f && h <= kMaxCoordinate) ||
                (words >> extra))
                fail("expected: size <width> <height>, each 1 to " + std::to_string(static_cast<int>(kMaxCoordinate)));
            else reference = Vec2{w, h};
            continue;
        }
        if (first == "scene") {
            std::string name;
            if (!(words >> name) || !plainName(name) || (words >> extra))
                fail("expected: scene <name> (letters, digits, _ and -)");
            else if (!script->startScene_.empty()) fail("a second scene line");
            else if (!script->events_.empty() || !script->steps_.empty()) fail("the scene line must come before the first frame");
            else script->startScene_ = name;
            continue;
        }
        if (first == "setting") {
            std::string name;
            // Read wider than an int so that a number too large is refused by the range check and
            // not cut by the cast.
            long long value = 0;
            if (!(words >> name >> value) || !plainName(name) || value < INT_MIN || value > INT_MAX || (words >> extra))
                fail("expected: setting <name> <whole number>");
            else if (!script->events_.empty() || !script->steps_.empty()) fail("a setting line must come before the first frame");
            else if (std::any_of(script->settings_.begin(), script->settings_.end(), [&](const Setting& s) { return s.name == name; }))
                fail("a second setting line for " + name);
            else script->settings_.push_back({name, static_cast<int>(value)});
            continue;
        }
        Event e;
        std::size_t used = 0;
        try {
            e.frame = std::stoi(first, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoi() stops at the first character that is no digit, so "12x" gives 12 with 2
        // characters used out of 3 and is refused. After an exception used is 0, which cannot
        // match, as the word is not empty.
        if (used != first.size() || e.frame < 0) {
            fail("expected a frame number, got \"" + first + "\"");
            continue;
        }
        // -1 while nothing is stored, so frame 0 may come first. An equal frame is allowed: lines
        // of one frame play in file order.
        const int latest = script->lastFrame();
        if (e.frame < latest) {
            fail("frame " + first + " comes after frame " + std::to_string(latest));
            continue;
        }
        std::string phase;
        words >> phase;
        if (phase == "dt") {
            float seconds = 0.f;
            if (!(words >> seconds) || !(seconds > 0.f && seconds <= kMaxFrameSeconds) || (words >> extra)) {
                fail("expected: <frame> dt <seconds>, above 0 and at most 1/3");
                continue;
            }
            // Frames do not go down, so a duplicate can be nowhere but at the end of the list.
            if (!script->steps_.empty() && script->steps_.back().frame == e.frame) {
                fail("a second time step for frame " + first);
                continue;
            }
            script->steps_.push_back({e.frame, seconds});
            continue;
        }
        if (phase == "screen") {
            long long w = 0, h = 0;
            float ratio = 0.f;
            const bool read = (words >> w >> h >> ratio) && !(words >> extra);
            // Settled before the sides are cast to int: the frame test after it runs just when
            // both are in range.
            const bool sides = read && w >= 1 && w <= kMaxScreenPixels && h >= 1 && h <= kMaxScreenPixels;
            // A window of any other shape shows a frame of one of these, with bars beside it.
            const bool frame = sides && Screen::frameForWindow(static_cast<int>(w), static_cast<int>(h)) ==
                                            Screen::Size{static_cast<int>(w), static_cast<int>(h)};
            const bool ratioOk = ratio == 0.f || (ratio >= kMinPixelRatio && ratio <= kMaxPixelRatio);
            if (!read || !sides || !frame || !ratioOk) {
                fail("expected: <frame> screen <width> <height> <pixel ratio>, a frame of 4:3 to 21:9 of 1 to " +
                     std::to_string(kMaxScreenPixels) + " pixels a side, the ratio 0 or 0.25 to 20");
                continue;
            }
            if (!script->screens_.empty() && script->screens_.back().frame == e.frame) {
                fail("a second screen for frame " + first);
                continue;
            }
            script->screens_.push_back({e.frame, {static_cast<int>(w), static_cast<int>(h), ratio}});
            continue;
        }
        if (phase == "key") {
            std::string dir, name;
            words >> dir >> name;
            e.key = keyFromName(name);
            if ((dir != "down" && dir != "up") || e.key == KeyCode::None || (words >> extra)) {
                fail("expected: <frame> key down|up <name>");
                continue;
            }
            e.kind = dir == "down" ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp;
        } else if (phase == "focus") {
            std::string change;
            words >> change;
            if ((change != "lost" && change != "gained") || (words >> extra)) {
                fail("expected: <frame> focus lost|gained");
                continue;
            }
            e.kind = change == "lost" ? RawInput::Kind::FocusLost : RawInput::Kind::FocusGained;
        } else {
            if (phase == "down") e.kind = RawInput::Kind::PointerDown;
            else if (phase == "move") e.kind = RawInput::Kind::PointerMove;
            else if (phase == "up") e.kind = RawInput::Kind::PointerUp;
            else {
                fail("unknown phase \"" + phase + "\" (down, move, up, key or focus)");
                continue;
            }
            // Positions may be negative, outside the frame. The negated comparisons refuse a NaN
            // here as well.
            if (!(words >> e.position.x >> e.position.y) || !(std::fabs(e.position.x) <= kMaxCoordinate) ||
                !(std::fabs(e.position.y) <= kMaxCoordinate) || (words >> extra)) {
                fail("expected: <frame> " + phase + " <x> <y>, each within " +
                     std::to_string(static_cast<int>(kMaxCoordinate)) + " of 0");
                continue;
            }
            // Each pointer event keeps the size in force at its own line, so a script may change
            // size midway.
            e.referenceSize = reference;
        }
        script->events_.push_back(e);
    }
    // Nothing of a faulty script is played: with a line left out, it would be a different run.
    if (!ok) return nullptr;
    return script;
}

// The last frame any event, time step or screen names, so a closing dt or screen line also
// lengthens the script. The -1 of an empty script makes ReplayInput::playing() false from the
// start.
int ScriptedInput::lastFrame() const {
    const int event = events_.empty() ? -1 : events_.back().frame;
    const int screen = screens_.empty() ? -1 : screens_.back().frame;
    return std::max({event, screen, steps_.empty() ? -1 : steps_.back().frame});
}

// Finds the first change after the frame and takes the one before it. With changes at frames 0 and
// 30, frame 29 has the first and frame 30 the second; before the first change there is none.
std::optional<Screen::Shape> ScriptedInput::screenAt(int frame) const {
    auto after = std::upper_bound(screens_.begin(), screens_.end(), frame,
                                  [](int f, const ScreenChange& s) { return f < s.frame; });
    if (after == screens_.begin()) return std::nullopt;
    return std::prev(after)->shape;
}

// How many frames fit in the given time, each lasting what the script says. With given 1/60 and a
// dt of 1/30 from frame 60, two seconds hold 60 frames in the first second and 30 in the next: 90.
// given must be above 0, as it may be the divisor.
int ScriptedInput::framesWithin(double seconds, float given) const {
    // A float 1/60 s is a little longer than a sixtieth: a millisecond of slack (a quarter of
    // the shortest recorded frame) lets 36000 of them fit ten minutes.
    const double limit = seconds + 1e-3;
    double elapsed = 0.0;
    int frame = 0;
    float step = given;
    for (const Step& s : steps_) {
        // The frames since the last change, at the step in force until this one. If they do not
        // all fit, the loop stops with that step still set, and the division below counts those
        // that do.
        const double segment = double(s.frame - frame) * step;
        if (elapsed + segment > limit) break;
        elapsed += segment;
        frame = s.frame;
        step = s.seconds;
    }
    const double more = std::floor((limit - elapsed) / step);
    // Capped before the cast, since a tiny dt can give more frames than an int holds.
    return static_cast<int>(std::min<double>(frame + more, std::numeric_limits<int>::max()));
}

// A dt line holds from its own frame until the next one; frames before the first last what the
// caller gives.
float ScriptedInput::frameSeconds(int frame, float given) const {
    auto after = std::upper_bound(steps_.begin(), steps_.end(), frame,
                                  [](int f, const Step& s) { return f < s.frame; });
    return after == steps_.begin() ? given : std::prev(after)->seconds;
}

// Feeds each event once, including those of frames that were skipped. The cursor does not go back,
// so playing again takes a newly parsed script.
void ScriptedInput::poll(int frame, InputState& into) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        RawInput raw;
        raw.kind = e.kind;
        raw.key = e.key;
        // The one scripted pointer is both the mouse and finger 0; key and focus events ignore
        // this flag.
        raw.asTouch = true;
        raw.position = e.position;
        // A script recorded on a frame of this size plays its positions as they are, to the bit.
        const bool sameSize = e.referenceSize.x == static_cast<float>(Screen::width()) &&
                              e.referenceSize.y == static_cast<float>(Screen::height());
        // Scales from the script's frame to the screen in use: (640, 360) on 1280 by 720 becomes
        // (960, 540) on 1920 by 1080. Without a positive size, positions are taken as screen
        // pixels.
        if (e.referenceSize.x > 0.f && e.referenceSize.y > 0.f && !sameSize)
            raw.position = Vec2{e.position.x * Screen::width() / e.referenceSize.x,
                                e.position.y * Screen::height() / e.referenceSize.y};
        into.feed(raw);
    }
}

}  // namespace qv
