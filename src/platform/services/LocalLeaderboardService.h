#pragma once

#include "platform/services/LeaderboardService.h"
#include "platform/storage/StoredFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv {

/// The desktop leaderboard: sign-in succeeds and every accepted report is kept in one JSON
/// file ({"QV_distance": [91250, 4200], "checksum": "..."}), each board best first. The file is
/// a StoredFile: saved atomically with a backup, and a damaged copy is kept aside for the backup.
class LocalLeaderboardService final : public LeaderboardService {
public:
    /// How a board's scores read on its screen (the service side of a board's set-up).
    struct BoardFormat {
        std::string title;
        int decimals = 0;    // the score counts 10^-decimals of a unit
        std::string suffix;  // unit after the number
    };

    /// The player's own best on a board, in the board's units, as the game keeps it; nothing
    /// while there is none.
    using PlayerBest = std::function<std::optional<std::int64_t>()>;

    struct Options {
        bool failSignIn = false;   // sign-in answers false (tests, demonstrations)
        bool failReports = false;  // reports answer false and are not kept
    };

    /// QUIVVLE_LEADERBOARD_FAIL holding "signin", "report" or "all" turns the failures on.
    static Options optionsFromEnvironment();

    /// An empty path keeps the board in memory.
    LocalLeaderboardService(const std::filesystem::path& file, Options options);
    explicit LocalLeaderboardService(const std::filesystem::path& file)
        : LocalLeaderboardService(file, Options{}) {}

    void authenticate(Completion done) override;
    void reportScore(std::int64_t score, const std::string& boardId, Completion done) override;
    /// Opens the board screen over the game (the formatted board, else the first one).
    void showLeaderboard() override;
    void setBoardFormat(const std::string& boardId, BoardFormat format) { formats_[boardId] = std::move(format); }
    /// The board screen shows this under "Your best" (when above 0), whether or not it was ever
    /// reported: a phone's board shows the player's own entry, and a game that reports only a
    /// record it beats never reports its first.
    void setPlayerBest(const std::string& boardId, PlayerBest best) { playerBests_[boardId] = std::move(best); }
    /// One board's scores as its screen shows them, best first (at most `count`).
    std::vector<std::string> formattedScores(const std::string& boardId, std::size_t count) const;

    /// The kept scores of a board, best first (empty for an unknown board).
    std::vector<std::int64_t> scores(const std::string& boardId) const;
    bool signedIn() const { return signedIn_; }
    Options& options() { return options_; }

private:
    void load();
    bool save();
    /// A score as the board's screen writes it.
    std::string formatted(const std::string& boardId, std::int64_t score) const;

    StoredFile file_;
    Options options_;
    bool signedIn_ = false;
    std::map<std::string, std::vector<std::int64_t>> boards_;
    std::map<std::string, BoardFormat> formats_;
    std::map<std::string, PlayerBest> playerBests_;
};

}  // namespace qv
