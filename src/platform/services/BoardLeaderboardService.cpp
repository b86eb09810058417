/*
 * Carries records and runs between the game and the online board over a BoardConnection, and fills
 * the leaderboard screen. A record leaves through reportRun, and its answer passes through
 * followVerdict until there is a verdict to report. The leaderboard takes three requests, whose
 * last answer builds the screen; picking an entry there fetches its run and hands it to the
 * watcher. Answers come on the main thread, so the shared flags and counters need no lock. Most
 * callbacks hold a bare `this`, so the service has to exist for as long as they can still run.
 */
#include "platform/services/BoardLeaderboardService.h"

#include "platform/scene/Log.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/storage/StoredFile.h"
#include "platform/ui/Notice.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace qv {

namespace {

using json = nlohmann::json;

// Each byte becomes two digits, so 16 bytes give 32 characters and 32 bytes give 64, the lengths
// loadOrMakeIdentity demands when it reads them back.
std::string randomHex(std::size_t bytes) {
    std::random_device device;
    std::string hex;
    for (std::size_t i = 0; i < bytes; ++i) {
        char two[3];
        // The mask keeps the value to two digits, which with the terminator just fill the buffer.
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>(device() & 0xff));
        hex += two;
    }
    return hex;
}

// The type is tested first because get<std::string>() throws on any other type. Upper-case digits
// fail, which suits randomHex as it writes lower case.
bool isHex(const json& value, std::size_t length) {
    return value.is_string() && value.get<std::string>().size() == length &&
           value.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Whole-number arithmetic, so nothing is rounded: 1205 gives 12 and 5, and the zero padding makes
// that "12.05 m", not "12.5 m".
std::string metres(std::int64_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld m", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

// What a board's answer means for a record: a busy or failing board is asked again later, any
// other refusal is the run's own and final.
LeaderboardService::Verdict verdictOf(int status) {
    if (status == 200 || status == 201) return LeaderboardService::Verdict::Accepted;
    // Status 0, when no answer came, belongs here too, so a lost connection does not count as a
    // refusal.
    if (status == 429 || status >= 500 || status <= 0) return LeaderboardService::Verdict::TryLater;
    return LeaderboardService::Verdict::Refused;
}

std::string reasonOf(const BoardConnection::Reply& reply) {
    if (reply.status == 0) return reply.failure;
    // With exceptions turned off, a body that is not JSON parses to a discarded value. That is not
    // an object, so the status text below is used instead.
    json body = json::parse(reply.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"];
    return "the board answered " + std::to_string(reply.status);
}

// The JSON object a 200 carries, or nothing.
std::optional<json> objectOf(const BoardConnection::Reply& reply) {
    if (reply.status != 200) return std::nullopt;
    json doc = json::parse(reply.body, nullptr, false);
    return doc.is_object() ? std::optional<json>(std::move(doc)) : std::nullopt;
}

BoardConnection::Request get(std::string path, int timeoutSeconds = 10) {
    BoardConnection::Request request;
    request.path = std::move(path);
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

// A replay that takes its time is followed until its verdict (the board keeps it): every quarter
// of a second for at most 90 s.
constexpr int kVerdictPolls = 360;
// The 90 s counts only these delays, 360 × 250 ms; the time each request takes comes on top.
constexpr int kVerdictPollMilliseconds = 250;

}  // namespace

// With an empty path nothing is read or saved, so each call makes a new identity. With a file, a
// new one is made and saved only when load() hands nothing back.
BoardLeaderboardService::Identity BoardLeaderboardService::loadOrMakeIdentity(const std::filesystem::path& file) {
    StoredFile stored = file.empty() ? StoredFile() : StoredFile(file, "board install id");
    Identity identity;
    if (!file.empty()) {
        // The fields are read below without further tests, so this check has to cover both of
        // them.
        auto check = [](const json& doc) -> std::string {
            if (!doc.contains("install") || !isHex(doc["install"], 32) || !doc.contains("key") || !isHex(doc["key"], 64))
                return "no install id and key";
            return {};
        };
        if (std::optional<json> doc = stored.load(check)) return {(*doc)["install"], (*doc)["key"]};
    }
    identity = {randomHex(16), randomHex(32)};
    if (!file.empty()) stored.save({{"install", identity.install}, {"key", identity.key}});
    return identity;
}

BoardLeaderboardService::BoardLeaderboardService(std::unique_ptr<BoardConnection> connection, std::string buildId,
                                                 Identity identity)
    : connection_(std::move(connection)),
      buildId_(std::move(buildId)),
      identity_(std::move(identity)),
      // The board shows names; an install has none of its own yet, so it is told apart by its id.
      name_("Jelly " + identity_.install.substr(0, 4)) {}

void BoardLeaderboardService::authenticate(Completion done) {
    connection_->send(get("/api/health", 5), [this, done = std::move(done)](const BoardConnection::Reply& reply) {
        const bool reached = reply.status == 200;
        if (!reached) Log::info("[board] " + connection_->address() + " cannot be reached");
        if (done) done(reached);
    });
}

// Sends nothing and reports failure before returning: a record goes to the board only with its
// run, through reportRun.
void BoardLeaderboardService::reportScore(std::int64_t, const std::string&, Completion done) {
    if (done) done(false);
}

void BoardLeaderboardService::reportRun(std::int64_t score, const std::string&, const Run& run, RunCompletion done) {
    // Here `done` runs inside the call, whereas for a run that is sent it waits for the board's
    // answer.
    if (run.script.empty()) {
        if (done) done(Verdict::Refused, "the record has no run");
        return;
    }
    BoardConnection::Request post;
    post.post = true;
    post.path = "/api/runs";
    post.body = json{{"build", buildId_},      {"seed", run.seed},
                     {"script", run.script},   {"distance", score},
                     {"name", name_},          {"install", identity_.install},
                     {"key", identity_.key}}
                    .dump();
    post.timeoutSeconds = 90;
    connection_->send(std::move(post), [this, done = std::move(done)](const BoardConnection::Reply& reply) {
        followVerdict(reply, 0, done);
    });
}

// Each 202 that names a job sends one delayed question, whose answer comes back here with `polls`
// one higher. Answers of 202, 202 and 201 thus mean two questions and then Accepted. At the limit,
// or when a 202 names no job, control falls through to the verdict below.
void BoardLeaderboardService::followVerdict(const BoardConnection::Reply& reply, int polls, RunCompletion done) {
    if (reply.status == 202 && polls < kVerdictPolls) {
        json job = json::parse(reply.body, nullptr, false);
        if (job.is_object() && job.contains("job") && job["job"].is_number_integer()) {
            BoardConnection::Request ask = get("/api/jobs/" + std::to_string(job["job"].get<std::int64_t>()));
            ask.delayMilliseconds = kVerdictPollMilliseconds;
            connection_->send(std::move(ask), [this, polls, done = std::move(done)](const BoardConnection::Reply& next) {
                followVerdict(next, polls + 1, done);
            });
            return;
        }
    }
    // A 202 must be caught before verdictOf, which would class it as Refused and make an
    // unfinished replay final.
    const Verdict verdict = reply.status == 202 ? Verdict::TryLater : verdictOf(reply.status);
    const std::string why = verdict == Verdict::Accepted ? std::string() : reasonOf(reply);
    Log::info("[board] record sent: " + (why.empty() ? std::string("ranked") : why));
    if (done) done(verdict, why);
}

void BoardLeaderboardService::fetchRun(std::int64_t runId, RunFetched done) {
    connection_->send(get("/api/runs/" + std::to_string(runId)),
                      [build = buildId_, runId, done = std::move(done)](const BoardConnection::Reply& reply) {
        std::optional<StoredRun> run;
        std::string why;
        // Anything but a 200 with an object becomes null here, and the is_object() test then stops
        // the condition before any field is looked up.
        const json doc = objectOf(reply).value_or(json());
        // The seed's upper bound guards the narrowing cast below, where 4294967296 would turn into
        // 0 and replay a different run.
        const bool whole = doc.is_object() && doc["seed"].is_number_unsigned() &&
                           doc["seed"].get<std::uint64_t>() <= 0xffffffffu && doc["script"].is_string() &&
                           doc["build"].is_string() && doc["name"].is_string() && doc["distance"].is_number_integer();
        // The order matters: a failed request keeps the board's own reason, and the builds are
        // compared only once the field is known to be a string.
        if (reply.status != 200) why = reasonOf(reply);
        else if (!whole) why = "the board's answer is not a run";
        else if (doc["build"] != build) why = "the run was played on build " + doc["build"].get<std::string>();
        else
            run = StoredRun{runId, static_cast<std::uint32_t>(doc["seed"].get<std::uint64_t>()), doc["script"],
                            doc["name"], doc["distance"]};
        if (done) done(run, why);
    });
}

void BoardLeaderboardService::showLeaderboard() {
    // The three answers are gathered here, on the main thread, and the screen is built with the last.
    struct Gathered {
        std::optional<json> world, today, mine;
        int waiting = 3;
    };
    // Shared by the three callbacks, since this function returns before any answer comes.
    auto gathered = std::make_shared<Gathered>();
    // The member pointer tells each callback which slot to fill. A failed request leaves its slot
    // empty but still counts down, so the screen appears whatever order or state the answers come
    // in.
    auto answered = [this, gathered](std::optional<json> Gathered::*slot) {
        return [this, gathered, slot](const BoardConnection::Reply& reply) {
            (*gathered).*slot = objectOf(reply);
            if (--gathered->waiting == 0) showGathered(gathered->world, gathered->today, gathered->mine);
        };
    };
    connection_->send(get("/api/top?n=10"), answered(&Gathered::world));
    connection_->send(get("/api/top?n=10&day=today"), answered(&Gathered::today));
    connection_->send(get("/api/players/" + identity_.install), answered(&Gathered::mine));
}

void BoardLeaderboardService::showGathered(const std::optional<json>& world, const std::optional<json>& today,
                                           const std::optional<json>& mine) {
    // Cleared before the offline return, so no entries from an earlier showing remain after a
    // failure.
    shownTop_.clear();
    // Both boards are required, while a missing `mine` only leaves the player's own line empty.
    if (!world || !today) {
        LeaderboardScreen::show("Best distances", {kOffline});
        return;
    }
    std::vector<LeaderboardScreen::Board> boards;
    // Pointers avoid copying the documents and let the loop recognise the world board by its
    // address.
    for (auto [title, board] : {std::pair{"World", &*world}, std::pair{"Today", &*today}}) {
        LeaderboardScreen::Board& shown = boards.emplace_back();
        shown.title = title;
        const json& entries = (*board)["entries"];
        for (const json& e : entries.is_array() ? entries : json::array()) {
            // A malformed entry is skipped by itself and the rest of the board is still shown.
            if (!e.is_object() || !e["rank"].is_number_integer() || !e["name"].is_string() ||
                !e["distance"].is_number_integer() || !e["run"].is_number_integer())
                continue;
            const TopRun run{e["rank"].get<int>(), e["name"], e["distance"], e["run"]};
            if (board == &*world) shownTop_.push_back(run);
            shown.entries.push_back({run.rank, run.name, metres(run.distance), {}});
            // The id is copied because `run` ends with this pass of the loop, long before a tap.
            if (watcher_) shown.entries.back().watch = [this, id = run.runId] { watchRun(id); };
        }
    }
    // A rank of 7 with a best of 1234 reads "#7  12.34 m".
    std::string yours;
    if (mine && (*mine)["allTime"].is_object() && (*mine)["allTime"]["rank"].is_number_integer() &&
        (*mine)["allTime"]["best"].is_number_integer())
        yours = "#" + std::to_string((*mine)["allTime"]["rank"].get<int>()) + "  " +
                metres((*mine)["allTime"]["best"].get<std::int64_t>());
    LeaderboardScreen::showBoards("Best distances", std::move(boards), yours);
}

void BoardLeaderboardService::watchRun(std::int64_t runId) {
    // Further taps are dropped while a fetch is under way, so two runs cannot both reach the
    // watcher.
    if (!watcher_ || fetchingToWatch_) return;
    fetchingToWatch_ = true;
    fetchRun(runId, [this, runId](std::optional<StoredRun> run, const std::string& why) {
        // Reset ahead of the early returns; otherwise a closed screen or a failed fetch would
        // block watching from then on.
        fetchingToWatch_ = false;
        // Closed meanwhile: the player has moved on, and a game starting by itself would be a surprise.
        if (!LeaderboardScreen::current()) return;
        if (!run) {
            Log::info("[board] the run " + std::to_string(runId) + " cannot be watched: " + why);
            Notice::show("This run cannot be watched: " + why);
            return;
        }
        Log::info("[board] watching the run " + std::to_string(runId) + " of " + run->name + " (" +
                  metres(run->distance) + ")");
        watcher_(*run);
    });
}

}  // namespace qv
