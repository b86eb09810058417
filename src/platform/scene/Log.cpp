/*
 * Sends each logged line to up to three places: stderr, an optional file, and the registered
 * sinks. The four level functions all pass through write, which reads one shared State under its
 * mutex and then calls the sinks after releasing it. The setup functions change that same State
 * under the same mutex. Capture is a sink that gathers lines as text, so they can be searched or
 * counted later.
 */
#include "platform/scene/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace qv::Log {
namespace {

struct State {
    std::mutex mutex;
    Echo echo = Echo::Everything;
    std::FILE* file = nullptr;
    // Called with the mutex held, so it must not log or call the setup functions: std::mutex
    // cannot be locked again by its own thread.
    std::function<std::string()> filePrefix;
    int nextId = 1;
    std::map<int, std::function<void(Level, std::string_view)>> sinks;
};

State& state() {
    // Built on first use, so code running during static initialization can log too.
    static State s;
    return s;
}

// Error lines carry a marker so they stand out; the text after it is the caller's, verbatim.
constexpr std::string_view kErrorMarker = "error: ";

void write(Level level, std::string_view line) {
    State& s = state();
    std::map<int, std::function<void(Level, std::string_view)>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Sinks get the bare line and the level; only stderr and the file show the marker.
        std::string_view marker = level == Level::Error ? kErrorMarker : std::string_view{};
        // Detail lines skip stderr under every echo setting, but still reach the file and the
        // sinks.
        if (level != Level::Detail &&
            (s.echo == Echo::Everything || (s.echo == Echo::NoticesAndErrors && level != Level::Info)))
            std::fprintf(stderr, "%.*s%.*s\n", int(marker.size()), marker.data(), int(line.size()), line.data());
        if (s.file) {
            const std::string prefix = s.filePrefix ? s.filePrefix() : std::string{};
            std::fprintf(s.file, "%s%.*s%.*s\n", prefix.c_str(), int(marker.size()), marker.data(), int(line.size()),
                         line.data());
            // A killed process keeps every line written so far.
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so one may log or remove itself.
    for (auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace

void info(std::string_view line) { write(Level::Info, line); }
void notice(std::string_view line) { write(Level::Notice, line); }
void error(std::string_view line) { write(Level::Error, line); }
void detail(std::string_view line) { write(Level::Detail, line); }

bool openFile(const std::string& path) {
    // Must come before the lock below, since closeFile takes the same mutex. If opening then
    // fails, file output stays off.
    closeFile();
    if (path.empty()) return true;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::lock_guard lock(state().mutex);
    state().file = f;
    return true;
}

void closeFile() {
    std::lock_guard lock(state().mutex);
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void setFilePrefix(std::function<std::string()> prefix) {
    std::lock_guard lock(state().mutex);
    state().filePrefix = std::move(prefix);
}

void setEcho(Echo toStderr) {
    std::lock_guard lock(state().mutex);
    state().echo = toStderr;
}

int addSink(std::function<void(Level, std::string_view)> sink) {
    std::lock_guard lock(state().mutex);
    int id = state().nextId++;
    state().sinks[id] = std::move(sink);
    return id;
}

void removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

Capture::Capture()
    : id_(addSink([this](Level, std::string_view line) {
          text_.append(line);
          text_.push_back('\n');
      })) {}

Capture::~Capture() { removeSink(id_); }

bool Capture::contains(std::string_view text) const { return text_.find(text) != std::string::npos; }

int Capture::count(std::string_view exactLine) const {
    int n = 0;
    std::size_t pos = 0;
    // Each stored line ends in '\n', so find succeeds here: with "a\nb\na\n", counting "a" visits
    // positions 0, 2 and 4 and gives 2.
    while (pos < text_.size()) {
        std::size_t end = text_.find('\n', pos);
        if (std::string_view(text_).substr(pos, end - pos) == exactLine) ++n;
        pos = end + 1;
    }
    return n;
}

}  // namespace qv::Log
