/*
 * Turns marked-up label text into plain and bold runs: parse() lists the tags, pairs them like
 * brackets, then sends the text between paired tags to RunWriter, which merges neighbours of one
 * face.
 */
#include "platform/ui/TextMarkup.h"

namespace qv {
namespace {

constexpr std::string_view kOpen = "<b>";
constexpr std::string_view kClose = "</b>";

}  // namespace

void RunWriter::append(std::string_view text, bool bold) {
    if (text.empty()) return;
    if (used_ > 0 && runs_[used_ - 1].bold == bold) {
        runs_[used_ - 1].text.append(text);
        return;
    }
    // Entries past used_ are left from the last parse; assign() overwrites them and can reuse
    // their capacity.
    if (used_ < runs_.size()) {
        runs_[used_].text.assign(text);
        runs_[used_].bold = bold;
    } else {
        runs_.push_back({std::string(text), bold});
    }
    ++used_;
}

void BoldMarkup::parse(std::string_view text, bool baseBold, std::vector<TextRun>& runs) {
    tags_.clear();
    openTags_.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kOpen.size()) == kOpen) tags_.push_back({i, true});
        else if (text.substr(i, kClose.size()) == kClose) tags_.push_back({i, false});
    }
    for (std::size_t k = 0; k < tags_.size(); ++k) {
        if (tags_[k].open) {
            openTags_.push_back(k);
        } else if (!openTags_.empty()) {
            // A closing tag takes the innermost open one: "<b>a<b>b</b>" gives "<b>a" plain and
            // "b" bold.
            tags_[openTags_.back()].matched = true;
            tags_[k].matched = true;
            openTags_.pop_back();
        }
    }

    RunWriter out(runs);
    int depth = 0;
    std::size_t from = 0;
    for (const Tag& tag : tags_) {
        // Skipping leaves from where it was, so the unpaired tag's characters go out with the
        // surrounding text.
        if (!tag.matched) continue;
        out.append(text.substr(from, tag.at - from), baseBold || depth > 0);
        depth += tag.open ? 1 : -1;
        from = tag.at + (tag.open ? kOpen.size() : kClose.size());
    }
    out.append(text.substr(from), baseBold || depth > 0);
}

std::vector<TextRun> parseBoldMarkup(std::string_view text, bool baseBold) {
    std::vector<TextRun> runs;
    BoldMarkup().parse(text, baseBold, runs);
    return runs;
}

}  // namespace qv
