#pragma once

#include "platform/scene/Engine.h"
#include "platform/services/BoardConnection.h"
#include "platform/services/LeaderboardService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace qv {

/// The online leaderboard (quivvle-board) at a configured address. Requests go through a
/// connection that never holds up a frame; their answers are handed to the game in the input
/// pass, on the main thread, as the other services do.
///
/// Sign-in asks whether the board answers. A record goes with its run and the install's id and
/// key (made on first start, kept in the data folder); a board that cannot be reached, is busy
/// (429) or fails (5xx) answers TryLater, one that refuses the run (another 4xx) Refused with its
/// reason. The board screen shows the world's ten best, the day's ten best and the player's rank.
class BoardLeaderboardService final : public LeaderboardService, public Subsystem {
public:
    struct Identity {
        std::string install;
        std::string key;
    };
    /// The install's id and key from the file, made (and stored) when there are none.
    static Identity loadOrMakeIdentity(const std::filesystem::path& file);
    /// Only http://HOST[:PORT] addresses are used (a trailing slash is dropped); else empty. In
    /// the browser, which speaks TLS itself, https:// too.
    static std::string cleanAddress(const std::string& url) {
#ifdef __EMSCRIPTEN__
        static const std::regex form(R"(https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?/?)");
#else
        static const std::regex form(R"(http://[A-Za-z0-9.-]+(:[0-9]{1,5})?/?)");
#endif
        if (!std::regex_match(url, form)) return {};
        return url.back() == '/' ? url.substr(0, url.size() - 1) : url;
    }

    BoardLeaderboardService(std::unique_ptr<BoardConnection> connection, std::string buildId, Identity identity);

    void authenticate(Completion done) override;
    /// A score without its run cannot be checked: it waits (TryLater) for one that has it.
    void reportScore(std::int64_t score, const std::string& boardId, Completion done) override;
    void reportRun(std::int64_t score, const std::string& boardId, const Run& run, RunCompletion done) override;
    void showLeaderboard() override;

    /// A run on the board, as watching it needs: the game's seed and input script (its play
    /// settings at its head), and whose it is.
    struct StoredRun {
        std::int64_t id = 0;
        std::uint32_t seed = 0;
        std::string script;
        std::string name;
        std::int64_t distance = 0;  // hundredths of a metre
    };
    /// The run, or why not (not reached, no such run, or a run of another build, which this
    /// build would not play as it was played); answered on the main thread, once.
    using RunFetched = std::function<void(std::optional<StoredRun> run, const std::string& why)>;
    void fetchRun(std::int64_t runId, RunFetched done);
    /// A run the board screen showed: which of the world's best it is.
    struct TopRun {
        int rank = 0;
        std::string name;
        std::int64_t distance = 0;
        std::int64_t runId = 0;
    };
    /// The world's best as the board screen last showed them (empty before, or offline).
    const std::vector<TopRun>& shownTopRuns() const { return shownTop_; }
    /// What plays a fetched run in the game. The board screen offers Watch on its runs only
    /// once there is one, so no Watch is shown that could not play.
    void setWatcher(std::function<void(const StoredRun& run)> watcher) { watcher_ = std::move(watcher); }
    /// Watch on the board screen: fetches the run and plays it, or says on screen why it cannot
    /// (nothing plays then). A press while a run is on its way, or one answered after the
    /// screen was closed, plays nothing either.
    void watchRun(std::int64_t runId);

    void pollInput() override { connection_->handOver(); }

    const Identity& identity() const { return identity_; }
    const std::string& playerName() const { return name_; }
    /// Waits until every request made so far has been answered and handed over (tests).
    void finishRequests() { connection_->finishRequests(); }

    static constexpr const char* kOffline = "offline";

private:
    // A submission's verdict, asked again while the board still replays it (202).
    void followVerdict(const BoardConnection::Reply& reply, int polls, RunCompletion done);
    // The board screen from the world's, the day's and the player's own answers (none: not reached).
    void showGathered(const std::optional<nlohmann::json>& world, const std::optional<nlohmann::json>& today,
                      const std::optional<nlohmann::json>& mine);

    std::unique_ptr<BoardConnection> connection_;
    std::string buildId_;
    Identity identity_;
    std::string name_;
    std::vector<TopRun> shownTop_;
    std::function<void(const StoredRun&)> watcher_;
    bool fetchingToWatch_ = false;
};

}  // namespace qv
