/*
 * Passes calls on to another leaderboard service and holds back the reports it refuses. Every
 * report, new or repeated, goes through send, whose answer handler puts a refused one on the
 * waiting list and rewrites the file. A successful sign-in empties the list and sends its reports
 * again before the caller hears of the sign-in. The wrapped service is held by reference and its
 * answers use this object, so both must last until the answers are in.
 */
#include "platform/services/QueuedLeaderboardService.h"

#include "platform/scene/Log.h"

#include <utility>

namespace qv {

namespace {

using json = nlohmann::json;

// Returns an empty string on success, else the reason. One bad entry refuses the whole document,
// and out may by then hold the entries before it.
std::string readReports(const json& doc, std::vector<QueuedLeaderboardService::Report>& out) {
    auto reports = doc.find("reports");
    if (reports == doc.end() || !reports->is_array()) return "no \"reports\" list";
    for (const json& r : *reports) {
        if (!r.is_object() || !r.contains("board") || !r["board"].is_string() || !r.contains("score") ||
            !r["score"].is_number_integer())
            return "a report is not a board and a whole score";
        out.push_back({r["board"].get<std::string>(), r["score"].get<std::int64_t>()});
    }
    return {};
}

}  // namespace

QueuedLeaderboardService::QueuedLeaderboardService(LeaderboardService& service, const std::filesystem::path& file)
    : service_(service), file_(file.empty() ? StoredFile() : StoredFile(file, "waiting leaderboard reports")) {
    std::vector<Report> loaded;
    auto parse = [&](const json& doc) {
        // A refused document can leave entries behind; without this they would mix with those of a
        // copy parsed after it.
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
            // The completion is empty because the original caller was already answered when the
            // report was refused.
            for (Report& r : resend) send(std::move(r), {});
        }
        if (done) done(success);
    });
}

void QueuedLeaderboardService::reportScore(std::int64_t score, const std::string& boardId, Completion done) {
    send({boardId, score}, std::move(done));
}

void QueuedLeaderboardService::send(Report report, Completion done) {
    // Copied out first: the same call moves report into the handler, and a reference to its board
    // could then name an emptied string.
    const std::int64_t score = report.score;
    const std::string board = report.board;
    service_.reportScore(score, board, [this, report = std::move(report), done = std::move(done)](bool success) {
        if (!success) keep(report);
        if (done) done(success);
    });
}

void QueuedLeaderboardService::keep(Report report) {
    waiting_.push_back(std::move(report));
    save();
}

void QueuedLeaderboardService::save() {
    if (file_.path().empty()) return;
    // An explicit array, so an empty list is written as [] and readReports accepts it.
    json reports = json::array();
    for (const Report& r : waiting_) reports.push_back({{"board", r.board}, {"score", r.score}});
    // A failure is logged by the file; the reports stay waiting in memory for this run.
    file_.save({{"reports", std::move(reports)}});
}

}  // namespace qv
