#pragma once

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

/// Splits a label's text at its bold markup: "<b>" … "</b>" (nestable) is drawn in the bold
/// face. A tag without its partner is ordinary text, so a stray "<b>" shows rather than
/// silently bolding the rest of the line. Adjacent runs of one face are merged; empty runs
/// are dropped. baseBold is the label's own style (a bold label stays bold throughout).
std::vector<TextRun> parseBoldMarkup(std::string_view text, bool baseBold = false);

/// The runs split into lines at '\n'; an empty line is an empty vector.
std::vector<std::vector<TextRun>> splitLines(const std::vector<TextRun>& runs);

}  // namespace qv
