#pragma once

#include "platform/services/LeaderboardService.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qv {

/// The desktop leaderboard: sign-in succeeds and every accepted report is kept in one JSON
/// file ({"QV_distance": [91250, 4200]}), each board best first. The file is replaced
/// atomically, so a crash mid-write leaves the previous board intact.
class LocalLeaderboardService final : public LeaderboardService {
public:
    struct Options {
        bool failSignIn = false;   // sign-in answers false (tests, demonstrations)
        bool failReports = false;  // reports answer false and are not kept
    };

    /// QUIVVLE_LEADERBOARD_FAIL holding "signin", "report" or "all" turns the failures on.
    static Options optionsFromEnvironment();

    LocalLeaderboardService(std::filesystem::path file, Options options);
    explicit LocalLeaderboardService(std::filesystem::path file)
        : LocalLeaderboardService(std::move(file), Options{}) {}

    void authenticate(Completion done) override;
    void reportScore(std::int64_t score, const std::string& boardId, Completion done) override;
    void showLeaderboard() override;

    /// The kept scores of a board, best first (empty for an unknown board).
    std::vector<std::int64_t> scores(const std::string& boardId) const;
    bool signedIn() const { return signedIn_; }
    Options& options() { return options_; }

private:
    void load();
    bool save() const;

    std::filesystem::path file_;
    Options options_;
    bool signedIn_ = false;
    std::map<std::string, std::vector<std::int64_t>> boards_;
};

}  // namespace qv
