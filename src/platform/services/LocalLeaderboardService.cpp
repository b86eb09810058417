/*
 * Keeps score boards on the local machine and answers sign-in and reports before the call returns.
 * The file is read once, during construction; from then on the map in memory is what gets read,
 * and an accepted report changes it and then writes the whole map back. Loading and reporting both
 * leave a board sorted from highest to lowest and cut to the cap, and the screen's rows rely on
 * that order. Formats and player bests come from setters and are not saved.
 */
#include "platform/services/LocalLeaderboardService.h"

#include "platform/scene/Log.h"
#include "platform/services/LeaderboardScreen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace qv {

namespace {
// A board screen lists a page of the best; keeping more only grows the file.
constexpr std::size_t kMaxScoresPerBoard = 100;
}  // namespace

// The value must match a word exactly; with the variable unset or holding anything else, both
// switches stay off.
LocalLeaderboardService::Options LocalLeaderboardService::optionsFromEnvironment() {
    Options o;
    const char* env = std::getenv("QUIVVLE_LEADERBOARD_FAIL");
    std::string v = env ? env : "";
    o.failSignIn = v == "signin" || v == "all";
    o.failReports = v == "report" || v == "all";
    return o;
}

LocalLeaderboardService::LocalLeaderboardService(const std::filesystem::path& file, Options options)
    : file_(file.empty() ? StoredFile() : StoredFile(file, "leaderboard")), options_(options) {
    load();
}

void LocalLeaderboardService::authenticate(Completion done) {
    signedIn_ = !options_.failSignIn;
    if (done) done(signedIn_);
}

void LocalLeaderboardService::reportScore(std::int64_t score, const std::string& boardId, Completion done) {
    bool accepted = !options_.failReports;
    if (accepted) {
        auto& board = boards_[boardId];
        // The search finds the first lower score, so a tie goes after its equals: 500 put into
        // 900, 500, 200 lands at index 2. On a full board a score below the rest is added last and
        // cut again by the next line, which does not make the report fail.
        board.insert(std::upper_bound(board.begin(), board.end(), score, std::greater<>()), score);
        if (board.size() > kMaxScoresPerBoard) board.resize(kMaxScoresPerBoard);
        accepted = save();
    }
    if (done) done(accepted);
}

void LocalLeaderboardService::showLeaderboard() {
    for (auto& [id, board] : boards_) {
        std::string line = "[leaderboard] " + id + ":";
        for (std::size_t i = 0; i < board.size() && i < 10; ++i) line += " " + std::to_string(board[i]);
        Log::info(line);
    }
    // The maps are ordered by id, so "first" means the lowest id, not the one set first. A board
    // with a format wins even when it has no scores yet; with neither map filled the id is empty
    // and the page has no rows.
    std::string shown = formats_.empty() ? (boards_.empty() ? std::string{} : boards_.begin()->first) : formats_.begin()->first;
    auto format = formats_.find(shown);
    std::string yourBest;
    if (auto best = playerBests_.find(shown); best != playerBests_.end() && best->second)
        if (std::optional<std::int64_t> score = best->second(); score && *score > 0) yourBest = formatted(shown, *score);
    LeaderboardScreen::show(format != formats_.end() && !format->second.title.empty() ? format->second.title : "Leaderboard",
                            formattedScores(shown, 10), yourBest);
}

std::vector<std::string> LocalLeaderboardService::formattedScores(const std::string& boardId, std::size_t count) const {
    std::vector<std::string> rows;
    for (std::int64_t score : scores(boardId)) {
        if (rows.size() >= count) break;
        rows.push_back(formatted(boardId, score));
    }
    return rows;
}

std::string LocalLeaderboardService::formatted(const std::string& boardId, std::int64_t score) const {
    auto format = formats_.find(boardId);
    const int decimals = format == formats_.end() ? 0 : std::clamp(format->second.decimals, 0, 9);
    const std::string suffix = format == formats_.end() ? std::string{} : format->second.suffix;
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // Whole numbers, so a score never reads differently from what was reported. The size is
    // taken unsigned: the lowest 64-bit score has no positive twin.
    const std::uint64_t size = score < 0 ? 0 - static_cast<std::uint64_t>(score) : static_cast<std::uint64_t>(score);
    // Adding unit keeps the fraction's leading zeros, and substr drops the extra 1. With 2
    // decimals 4205 gives 5 + 100 = 105, so "05" and then "42.05"; with 0 decimals digits is empty
    // and no point is written.
    std::string digits = std::to_string(size % unit + unit).substr(1);
    return (score < 0 ? "-" : "") + std::to_string(size / unit) + (decimals > 0 ? "." + digits : std::string{}) + suffix;
}

std::vector<std::int64_t> LocalLeaderboardService::scores(const std::string& boardId) const {
    auto it = boards_.find(boardId);
    return it == boards_.end() ? std::vector<std::int64_t>{} : it->second;
}

void LocalLeaderboardService::load() {
    std::optional<nlohmann::json> doc = file_.load();
    if (!doc) return;
    for (auto& [id, list] : doc->items()) {
        if (!list.is_array()) continue;
        auto& board = boards_[id];
        for (auto& s : list) {
            // Only scores above 0 are ever reported; anything else was not written by a report.
            if (s.is_number_integer() && s.get<std::int64_t>() > 0) {
                board.push_back(s.get<std::int64_t>());
            } else {
                Log::error("[leaderboard] dropped the stored score " + s.dump() + " on " + id);
            }
        }
        // The order in the file is not relied on: sorting first makes the cut below drop the
        // lowest scores.
        std::sort(board.begin(), board.end(), std::greater<>());
        if (board.size() > kMaxScoresPerBoard) board.resize(kMaxScoresPerBoard);
    }
}

// The result becomes the answer to the report, so a board without a file still accepts scores.
bool LocalLeaderboardService::save() {
    if (file_.path().empty()) return true;  // no data folder: the board lives in memory
    nlohmann::json j = nlohmann::json::object();
    for (auto& [id, board] : boards_) j[id] = board;
    return file_.save(std::move(j));
}

}  // namespace qv
