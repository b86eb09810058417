/*
 * Turns argv into a CommandLine through one table of options, which the parser and the help text
 * both walk, so an entry added there is parsed and listed at once. An argument is looked up by
 * name, takes the next argument as its value when its entry names one, and is applied by the
 * entry's own function, which also judges the value. The file options are compared with one
 * another only after the last argument, since they may come in any order. The first error ends the
 * parse with a message and no CommandLine.
 */
#include "CommandLine.h"

#include "replay/DayClock.h"
#include "platform/services/BoardLeaderboardService.h"

#include "world/Themer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

/// Parses a whole decimal number in [minimum, maximum]; nothing for anything else.
template <class T>
std::optional<T> wholeNumber(const std::string& text, T minimum, T maximum) {
    // from_chars skips no leading space, takes no plus sign and reports overflow through ec. The
    // check of end then refuses leftovers, so "12x" and "1.5" fail, and so does an empty text.
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) return std::nullopt;
    return value;
}

struct Option {
    const char* name;
    const char* valueName;  // null: a flag without a value
    const char* help;
    /// Applies the value; false when it is not acceptable.
    std::function<bool(CommandLine&, const std::string&)> apply;
};

const std::vector<Option>& options() {
    // Built on the first call and const from then on, so the parser can hold a pointer to an
    // entry.
    static const std::vector<Option> table = {
        {"--headless", nullptr, "no window and no sound device; fixed 1/60 s frames",
         [](CommandLine& c, const std::string&) { c.runtime.headless = true; return true; }},
        {"--scene", "NAME", "start in this scene (default: the first of content/scenes/scenes.json, \"Main\")",
         [](CommandLine& c, const std::string& v) { c.scene = v; return !v.empty(); }},
        {"--frames", "N", "stop after N frames (default: until quit; headless: at most 36000)",
         [](CommandLine& c, const std::string& v) {
             // Zero is refused because CommandLine::frames uses it for "until quit".
             auto n = wholeNumber<int>(v, 1, std::numeric_limits<int>::max());
             if (n) c.frames = *n;
             return n.has_value();
         }},
        {"--seed", "N", "seed of the shared random generator, 0 to 4294967295 (default: from the system)",
         [](CommandLine& c, const std::string& v) {
             auto n = wholeNumber<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max());
             if (n) c.runtime.seed = *n;
             return n.has_value();
         }},
        {"--date", "YYYY-MM-DD", "play as if it were this day (UTC) for the day's level (default: today; also $QUIVVLE_DATE)",
         [](CommandLine& c, const std::string& v) { c.runtime.date = v; return DayClock::fixedOn(v).has_value(); }},
        {"--theme", "NAME", "dress every game in this theme: dirt, grass, planet, sand, snow or stone (default: drawn)",
         [](CommandLine& c, const std::string& v) { c.runtime.theme = v; return Themer::themeNamed(v).has_value(); }},
        {"--data-dir", "DIR", "folder of the stored settings (default: $QUIVVLE_DATA_DIR, else the player's own)",
         [](CommandLine& c, const std::string& v) { c.runtime.dataDir = v; return !v.empty(); }},
        {"--log", "FILE", "write the whole developer log to FILE (the terminal shows its start, end and errors)",
         [](CommandLine& c, const std::string& v) { c.logFile = v; return !v.empty(); }},
        {"--content", "DIR", "content folder (default: $QUIVVLE_CONTENT_DIR, else the source tree's content/)",
         [](CommandLine& c, const std::string& v) { c.runtime.contentDir = v; return !v.empty(); }},
        {"--input", "FILE", "play the pointer and key events of a script (format in the README)",
         [](CommandLine& c, const std::string& v) { c.inputFile = v; return !v.empty(); }},
        {"--record", "FILE",
         "write the run's pointer and key events and its frames' lengths to FILE as an input script",
         [](CommandLine& c, const std::string& v) { c.recordFile = v; return !v.empty(); }},
        {"--board", "URL", "send records to the online board at URL (http://HOST:PORT) and show its standings",
         [](CommandLine& c, const std::string& v) {
             c.runtime.boardAddress = qv::BoardLeaderboardService::cleanAddress(v);
             return !c.runtime.boardAddress.empty();
         }},
        {"--verbose", nullptr, "show the whole developer log on the terminal too (also -v)",
         [](CommandLine& c, const std::string&) { c.verbose = true; return true; }},
        {"--autoplay", nullptr, "the game plays itself: presses Play, makes the pulls, restarts after a game over",
         [](CommandLine& c, const std::string&) { c.autoplay = true; return true; }},
        {"--log-frames", nullptr, "start each line of the --log file with the number of the frame it came in",
         [](CommandLine& c, const std::string&) { c.logFrames = true; return true; }},
        {"--screenshot", "FILE", "write the last frame to FILE as a PNG (headless: drawn offscreen)",
         [](CommandLine& c, const std::string& v) { c.screenshotFile = v; return !v.empty(); }},
        {"--size", "WxH", "window size in points, or the headless screen in pixels (default: 1280x720)",
         [](CommandLine& c, const std::string& v) {
             // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves
             // "600x2" for the height, which wholeNumber refuses.
             const auto x = v.find('x');
             if (x == std::string::npos) return false;
             auto w = wholeNumber<int>(v.substr(0, x), 16, 16384);
             auto h = wholeNumber<int>(v.substr(x + 1), 16, 16384);
             if (w) c.width = *w;
             if (h) c.height = *h;
             return w.has_value() && h.has_value();
         }},
        {"--help", nullptr, "show this list and exit",
         [](CommandLine& c, const std::string&) { c.help = true; return true; }},
    };
    return table;
}

/// The two names lead to one file, existing or yet to be made (links and spellings followed).
/// A device or a pipe (/dev/null, /dev/stderr) is a stream, not a file to be written over.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& name : {a, b})
        if (const fs::file_status st = fs::status(name, ec); fs::exists(st) && !fs::is_regular_file(st)) return false;
    // Compares what the names reach on disk, so links to one file match. A name that does not
    // exist yet gives false through ec instead of throwing, and the spelling decides below.
    if (fs::equivalent(a, b, ec)) return true;
    // Resolves the part of the path that exists and tidies the rest, so "./a.log" and "a.log"
    // match before either is made. absolute goes first because a relative path with no existing
    // part could otherwise stay relative.
    const auto resolved = [](const std::string& name) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(std::filesystem::absolute(name, ignored), ignored);
    };
    return resolved(a) == resolved(b);
}

/// A run's files must be its own each: a recording or a log written over the script being
/// played destroys it before it is read, and two outputs in one file garble both.
bool filesApart(const CommandLine& line, std::string& error) {
    // The order sets the wording: of two options that clash, the later entry is blamed. "--log a
    // --input a" reports that --log a is the file of --input a.
    const std::pair<const char*, const std::string*> files[] = {
        {"--input", &line.inputFile}, {"--record", &line.recordFile}, {"--log", &line.logFile},
        {"--screenshot", &line.screenshotFile}};
    for (std::size_t i = 0; i < std::size(files); ++i)
        for (std::size_t j = i + 1; j < std::size(files); ++j)
            if (!files[i].second->empty() && !files[j].second->empty() && sameFile(*files[i].second, *files[j].second)) {
                error = std::string(files[j].first) + " " + *files[j].second + " is the file of " + files[i].first + " " +
                        *files[i].second + "; each needs its own";
                return false;
            }
    return true;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLine line;
    // Starts past the program's name. An option given twice keeps its last value, as each entry
    // simply assigns.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const Option* option = nullptr;
        // The one short option: asked for so often while playing that it earns its letter.
        if (arg == "-v") arg = "--verbose";
        // Names must match whole: "--seed=7" and "--see" are both unknown options.
        for (const Option& o : options())
            if (arg == o.name) option = &o;
        if (!option) {
            error = "unknown option " + arg + " (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (option->valueName) {
            if (i + 1 >= argc) {
                error = arg + " needs a value: " + arg + " " + option->valueName;
                return std::nullopt;
            }
            // Taken as it stands, dashes included: "--scene --headless" asks for a scene called
            // "--headless". Advancing i keeps the loop from reading the value as an option.
            value = argv[++i];
        }
        // Some entries store the value before judging it, and --size may store one good half, so a
        // refused value can already be in `line`; returning nothing drops it.
        if (!option->apply(line, value)) {
            error = "bad value for " + arg + ": \"" + value + "\" (" + option->help + ")";
            return std::nullopt;
        }
    }
    // Reached with --help too, since that flag is only stored and does not end the parse.
    if (!filesApart(line, error)) return std::nullopt;
    return line;
}

std::string commandLineUsage() {
    std::string text = "usage: quivvle [options]\n";
    for (const Option& o : options()) {
        std::string left = std::string("  ") + o.name + (o.valueName ? std::string(" ") + o.valueName : "");
        // Pads to 20 columns, or two past a longer name: "  --headless" grows from 12 to 20, "
        // --date YYYY-MM-DD" from 19 to 21.
        left.resize(std::max<std::size_t>(left.size() + 2, 20), ' ');
        text += left + o.help + "\n";
    }
    return text;
}
