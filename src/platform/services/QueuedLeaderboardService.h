#pragma once

#include "platform/services/LeaderboardService.h"
#include "platform/storage/StoredFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv {

/// Stands in front of a leaderboard service so that no report is lost: a report the service
/// turns down is kept in a file of the data folder ({"reports": [{"board": "QV_distance",
/// "score": 91250}]}, a StoredFile) and sent again at the next successful sign-in, in the
/// order it was first made and once each; one turned down again waits for the sign-in after.
/// Each report carries the run of the game that made it (its seed and script, kept with it),
/// and one the service refuses for good (its run does not make the score) is dropped, logged.
class QueuedLeaderboardService final : public LeaderboardService {
public:
    struct Report {
        std::string board;
        std::int64_t score = 0;
        std::uint32_t seed = 0;
        std::string script = {};
        bool operator==(const Report&) const = default;
    };
    /// The game being played, as a report sends it along.
    using RunSource = std::function<Run()>;

    /// An empty path keeps the waiting reports in memory only.
    QueuedLeaderboardService(LeaderboardService& service, const std::filesystem::path& file);

    void authenticate(Completion done) override;
    void reportScore(std::int64_t score, const std::string& boardId, Completion done) override;
    void showLeaderboard() override { service_.showLeaderboard(); }
    void setRunSource(RunSource source) { runSource_ = std::move(source); }
    /// The game being played as a report made now would send it (empty with no source).
    Run currentRun() const { return runSource_ ? runSource_() : Run{}; }

    /// The reports waiting for the next sign-in, oldest first.
    const std::vector<Report>& waiting() const { return waiting_; }

private:
    void send(Report report, Completion done);
    void keep(Report report);
    void save();

    LeaderboardService& service_;
    RunSource runSource_;
    StoredFile file_;
    std::vector<Report> waiting_;
};

}  // namespace qv
