/*
 * Wraps another leaderboard service and holds on to reports that it could not take yet. A report
 * goes out with its run's seed and script; a try-later answer puts it on the waiting list and in
 * the file, while an accepted or refused one is not kept. Waiting reports are read back at
 * construction and sent again after a successful sign-in. The wrapped service must outlive this
 * object, and this object must outlive the answers it waits for, since the callbacks use it.
 */
#include "platform/services/QueuedLeaderboardService.h"

#include "platform/scene/Log.h"

#include <cstdint>
#include <utility>

namespace qv {

namespace {

using json = nlohmann::json;

// Returns an empty string on success and otherwise the reason. One malformed report rejects the
// whole document, and out may by then hold the reports read before it.
std::string readReports(const json& doc, std::vector<QueuedLeaderboardService::Report>& out) {
    auto reports = doc.find("reports");
    if (reports == doc.end() || !reports->is_array()) return "no \"reports\" list";
    for (const json& r : *reports) {
        if (!r.is_object() || !r.contains("board") || !r["board"].is_string() || !r.contains("score") ||
            !r["score"].is_number_integer())
            return "a report is not a board and a whole score";
        // Reports kept before runs were sent with them have none.
        const bool run = r.contains("seed") && r["seed"].is_number_unsigned() && r["seed"].get<std::uint64_t>() <= UINT32_MAX &&
                         r.contains("script") && r["script"].is_string();
        out.push_back({r["board"].get<std::string>(), r["score"].get<std::int64_t>(),
                       run ? r["seed"].get<std::uint32_t>() : 0u, run ? r["script"].get<std::string>() : std::string()});
    }
    return {};
}

}  // namespace

QueuedLeaderboardService::QueuedLeaderboardService(LeaderboardService& service, const std::filesystem::path& file)
    : service_(service), file_(file.empty() ? StoredFile() : StoredFile(file, "waiting leaderboard reports")) {
    std::vector<Report> loaded;
    auto parse = [&](const json& doc) {
        // The parser may run on more than one copy of the file, so leftovers of a rejected one are
        // cleared first.
        loaded.clear();
        return readReports(doc, loaded);
    };
    if (file_.load(parse)) waiting_ = std::move(loaded);
}

void QueuedLeaderboardService::authenticate(Completion done) {
    service_.authenticate([this, done = std::move(done)](bool success) {
        if (success && !waiting_.empty()) {
            // Taken off the list before sending: an answer may come at once and put one back.
            std::vector<Report> resend = std::exchange(waiting_, {});
            save();
            Log::info("[leaderboard] sending " + std::to_string(resend.size()) + " waiting report(s) again");
            // Sent with no completion, since nobody waits for these answers. One that must wait
            // again returns to the list through keep().
            for (Report& r : resend) send(std::move(r), {});
        }
        if (done) done(success);
    });
}

void QueuedLeaderboardService::reportScore(std::int64_t score, const std::string& boardId, Completion done) {
    Report report{boardId, score};
    if (runSource_) {
        // Asked at the moment of the report, so the run is stored with its score and a later
        // resend does not ask again.
        Run run = runSource_();
        report.seed = run.seed;
        report.script = std::move(run.script);
    }
    send(std::move(report), std::move(done));
}

void QueuedLeaderboardService::send(Report report, Completion done) {
    // These are copies because the callback below takes report by move within the same call, and
    // the order in which arguments are evaluated is not fixed.
    const Run run{report.seed, report.script};
    const std::int64_t score = report.score;
    const std::string board = report.board;
    service_.reportRun(score, board, run,
                       [this, report = std::move(report), done = std::move(done)](Verdict verdict, const std::string& why) {
                           if (verdict == Verdict::TryLater) keep(report);
                           if (verdict == Verdict::Refused)
                               Log::error("[leaderboard] the record " + std::to_string(report.score) + " on " +
                                          report.board + " was refused: " + why + "; it is not sent again");
                           // The caller hears false for a report that is kept as well as for a
                           // refused one.
                           if (done) done(verdict == Verdict::Accepted);
                       });
}

void QueuedLeaderboardService::keep(Report report) {
    waiting_.push_back(std::move(report));
    save();
}

// Writes the whole list each time, so an empty list clears the stored reports; without a path they
// live in memory only.
void QueuedLeaderboardService::save() {
    if (file_.path().empty()) return;
    json reports = json::array();
    for (const Report& r : waiting_)
        reports.push_back({{"board", r.board}, {"score", r.score}, {"seed", r.seed}, {"script", r.script}});
    // A failure is logged by the file; the reports stay waiting in memory for this run.
    file_.save({{"reports", std::move(reports)}});
}

}  // namespace qv
