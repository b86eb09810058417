#include "platform/ui/TextMarkup.h"

#include <cstddef>

namespace qv {
namespace {

constexpr std::string_view kOpen = "<b>";
constexpr std::string_view kClose = "</b>";

struct Tag {
    std::size_t at;
    bool open;
    bool matched = false;
};

void append(std::vector<TextRun>& runs, std::string_view text, bool bold) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().bold == bold)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), bold});
}

}  // namespace

std::vector<TextRun> parseBoldMarkup(std::string_view text, bool baseBold) {
    std::vector<Tag> tags;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kOpen.size()) == kOpen) tags.push_back({i, true});
        else if (text.substr(i, kClose.size()) == kClose) tags.push_back({i, false});
    }
    std::vector<std::size_t> openTags;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].open) {
            openTags.push_back(k);
        } else if (!openTags.empty()) {
            tags[openTags.back()].matched = true;
            tags[k].matched = true;
            openTags.pop_back();
        }
    }

    std::vector<TextRun> runs;
    int depth = 0;
    std::size_t from = 0;
    for (const Tag& tag : tags) {
        if (!tag.matched) continue;
        append(runs, text.substr(from, tag.at - from), baseBold || depth > 0);
        depth += tag.open ? 1 : -1;
        from = tag.at + (tag.open ? kOpen.size() : kClose.size());
    }
    append(runs, text.substr(from), baseBold || depth > 0);
    return runs;
}

std::vector<std::vector<TextRun>> splitLines(const std::vector<TextRun>& runs) {
    std::vector<std::vector<TextRun>> lines(1);
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (true) {
            std::size_t nl = rest.find('\n');
            std::string_view piece = rest.substr(0, nl);
            if (!piece.empty()) lines.back().push_back({std::string(piece), run.bold});
            if (nl == std::string_view::npos) break;
            lines.emplace_back();
            rest = rest.substr(nl + 1);
        }
    }
    return lines;
}

}  // namespace qv
