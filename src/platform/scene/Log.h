#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

/// The developer log: plain text lines at information or error level, to stderr and
/// optionally a file. Tests capture it.
namespace Log {
/// Notice: an information line for whoever runs the game (the run's start and end), shown on
/// a terminal that hides the rest of the information. Detail lines go to the file and the
/// sinks but never to the terminal: one a decision of a game that plays itself would bury
/// everything else there.
enum class Level { Info, Notice, Error, Detail };

void info(std::string_view line);
void notice(std::string_view line);
void error(std::string_view line);
void detail(std::string_view line);

/// Also appends every line to this file (empty path: none). Returns false when it cannot open it.
bool openFile(const std::string& path);
/// Text put before every line written to the file (a frame number, so two runs compare line
/// by line); empty: none.
void setFilePrefix(std::function<std::string()> prefix);
void closeFile();
/// Which lines go to stderr: every one (the default), notices and errors only (a player's
/// terminal: the developer log goes to a file), or none (tests keep their output readable).
enum class Echo { Everything, NoticesAndErrors, Nothing };
void setEcho(Echo toStderr);

/// Receives every line; returns an id for removeSink.
int addSink(std::function<void(Level, std::string_view)> sink);
void removeSink(int id);

/// Collects lines while alive, for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool contains(std::string_view text) const;
    int count(std::string_view exactLine) const;
    const std::string& text() const { return text_; }  // every line, each ending in '\n'

private:
    int id_;
    std::string text_;
};
}  // namespace Log

}  // namespace qv
