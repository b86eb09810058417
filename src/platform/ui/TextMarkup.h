#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// A stretch of text drawn in one face.
struct TextRun {
    std::string text;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

/// Writes runs into a kept list, reusing the room of the strings already in it, so a label
/// that changes its text every frame makes no new ones. Adjacent text of one face is merged;
/// empty text is dropped. The list holds exactly the runs written once the writer is gone.
class RunWriter {
public:
    explicit RunWriter(std::vector<TextRun>& runs) : runs_(runs) {}
    ~RunWriter() { runs_.resize(used_); }
    RunWriter(const RunWriter&) = delete;
    RunWriter& operator=(const RunWriter&) = delete;

    void append(std::string_view text, bool bold);

private:
    std::vector<TextRun>& runs_;
    std::size_t used_ = 0;
};

/// Splits a label's text at its bold markup: "<b>" … "</b>" (nestable) is drawn in the bold
/// face. A tag without its partner is ordinary text, so a stray "<b>" shows rather than
/// silently bolding the rest of the line. Adjacent runs of one face are merged; empty runs
/// are dropped. baseBold is the label's own style (a bold label stays bold throughout).
/// Keeps its tag lists between calls.
class BoldMarkup {
public:
    /// Replaces runs with the runs of text.
    void parse(std::string_view text, bool baseBold, std::vector<TextRun>& runs);

private:
    struct Tag {
        std::size_t at;
        bool open;
        bool matched = false;
    };
    std::vector<Tag> tags_;
    std::vector<std::size_t> openTags_;
};

/// BoldMarkup's runs of text in a new list.
std::vector<TextRun> parseBoldMarkup(std::string_view text, bool baseBold = false);

/// A stretch of one run within one line.
struct LinePiece {
    std::string_view text;
    bool bold = false;
};

/// Calls onLine(const std::vector<LinePiece>&) for each line of the runs (split at '\n'; an
/// empty line has no pieces), with the pieces gathered in the caller's kept list.
template <class OnLine>
void forEachLine(const std::vector<TextRun>& runs, std::vector<LinePiece>& line, OnLine&& onLine) {
    line.clear();
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (true) {
            std::size_t nl = rest.find('\n');
            std::string_view piece = rest.substr(0, nl);
            if (!piece.empty()) line.push_back({piece, run.bold});
            if (nl == std::string_view::npos) break;
            onLine(static_cast<const std::vector<LinePiece>&>(line));
            line.clear();
            rest = rest.substr(nl + 1);
        }
    }
    onLine(static_cast<const std::vector<LinePiece>&>(line));
}

}  // namespace qv
