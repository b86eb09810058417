#include "platform/services/BoardLeaderboardService.h"

#include "platform/scene/Log.h"
#include "platform/services/LeaderboardScreen.h"
#include "platform/storage/StoredFile.h"
#include "platform/ui/Notice.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace qv {

namespace {

using json = nlohmann::json;

std::string randomHex(std::size_t bytes) {
    std::random_device device;
    std::string hex;
    for (std::size_t i = 0; i < bytes; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>(device() & 0xff));
        hex += two;
    }
    return hex;
}

bool isHex(const json& value, std::size_t length) {
    return value.is_string() && value.get<std::string>().size() == length &&
           value.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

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
    if (status == 429 || status >= 500 || status <= 0) return LeaderboardService::Verdict::TryLater;
    return LeaderboardService::Verdict::Refused;
}

std::string reasonOf(const httplib::Result& result) {
    if (!result) return httplib::to_string(result.error());
    json body = json::parse(result->body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"];
    return "the board answered " + std::to_string(result->status);
}

}  // namespace

BoardLeaderboardService::Identity BoardLeaderboardService::loadOrMakeIdentity(const std::filesystem::path& file) {
    StoredFile stored = file.empty() ? StoredFile() : StoredFile(file, "board install id");
    Identity identity;
    if (!file.empty()) {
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

BoardLeaderboardService::BoardLeaderboardService(std::string address, std::string buildId, Identity identity)
    : address_(std::move(address)),
      buildId_(std::move(buildId)),
      identity_(std::move(identity)),
      // The board shows names; an install has none of its own yet, so it is told apart by its id.
      name_("Jelly " + identity_.install.substr(0, 4)),
      worker_([this] { workLoop(); }) {}

BoardLeaderboardService::~BoardLeaderboardService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void BoardLeaderboardService::queue(Work work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        ++busy_;
    }
    changed_.notify_all();
}

void BoardLeaderboardService::workLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (stopping_) return;
        Work work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        std::function<void()> answer = work();
        lock.lock();
        answers_.push_back(std::move(answer));
        changed_.notify_all();
    }
}

void BoardLeaderboardService::pollInput() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(answers_);
    }
    for (auto& answer : ready) {
        answer();
        std::lock_guard lock(mutex_);
        --busy_;
    }
    changed_.notify_all();
}

void BoardLeaderboardService::finishRequests() {
    while (true) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return busy_ == 0 || !answers_.empty(); });
            if (busy_ == 0) return;
        }
        pollInput();
    }
}

void BoardLeaderboardService::authenticate(Completion done) {
    queue([address = address_, done = std::move(done)]() -> std::function<void()> {
        httplib::Client client(address);
        client.set_connection_timeout(3);
        client.set_read_timeout(5);
        const bool reached = [&] {
            httplib::Result result = client.Get("/api/health");
            return result && result->status == 200;
        }();
        if (!reached) Log::info("[board] " + address + " cannot be reached");
        return [done, reached] {
            if (done) done(reached);
        };
    });
}

void BoardLeaderboardService::reportScore(std::int64_t, const std::string&, Completion done) {
    if (done) done(false);
}

void BoardLeaderboardService::reportRun(std::int64_t score, const std::string&, const Run& run, RunCompletion done) {
    if (run.script.empty()) {
        if (done) done(Verdict::Refused, "the record has no run");
        return;
    }
    const std::string body = json{{"build", buildId_},      {"seed", run.seed},
                                  {"script", run.script},   {"distance", score},
                                  {"name", name_},          {"install", identity_.install},
                                  {"key", identity_.key}}
                                 .dump();
    queue([address = address_, body, done = std::move(done)]() -> std::function<void()> {
        httplib::Client client(address);
        client.set_connection_timeout(3);
        client.set_read_timeout(90);
        httplib::Result result = client.Post("/api/runs", body, "application/json");
        // A replay that takes its time is followed until its verdict (the board keeps it).
        for (int polls = 0; result && result->status == 202 && polls < 360; ++polls) {
            json job = json::parse(result->body, nullptr, false);
            if (!job.is_object() || !job.contains("job") || !job["job"].is_number_integer()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            result = client.Get("/api/jobs/" + std::to_string(job["job"].get<std::int64_t>()));
        }
        const int status = result ? result->status : 0;
        const Verdict verdict = status == 202 ? Verdict::TryLater : verdictOf(status);
        const std::string why = verdict == Verdict::Accepted ? std::string() : reasonOf(result);
        Log::info("[board] record sent: " + (why.empty() ? std::string("ranked") : why));
        return [done, verdict, why] {
            if (done) done(verdict, why);
        };
    });
}

void BoardLeaderboardService::fetchRun(std::int64_t runId, RunFetched done) {
    queue([address = address_, build = buildId_, runId, done = std::move(done)]() -> std::function<void()> {
        httplib::Client client(address);
        client.set_connection_timeout(3);
        client.set_read_timeout(10);
        httplib::Result result = client.Get("/api/runs/" + std::to_string(runId));
        std::optional<StoredRun> run;
        std::string why;
        json doc = result && result->status == 200 ? json::parse(result->body, nullptr, false) : json();
        const bool whole = doc.is_object() && doc["seed"].is_number_unsigned() &&
                           doc["seed"].get<std::uint64_t>() <= 0xffffffffu && doc["script"].is_string() &&
                           doc["build"].is_string() && doc["name"].is_string() && doc["distance"].is_number_integer();
        if (!result || result->status != 200) why = reasonOf(result);
        else if (!whole) why = "the board's answer is not a run";
        else if (doc["build"] != build) why = "the run was played on build " + doc["build"].get<std::string>();
        else
            run = StoredRun{runId, static_cast<std::uint32_t>(doc["seed"].get<std::uint64_t>()), doc["script"],
                            doc["name"], doc["distance"]};
        return [done, run, why] {
            if (done) done(run, why);
        };
    });
}

void BoardLeaderboardService::showLeaderboard() {
    queue([this, address = address_, install = identity_.install]() -> std::function<void()> {
        httplib::Client client(address);
        client.set_connection_timeout(3);
        client.set_read_timeout(10);
        auto get = [&](const std::string& path) -> std::optional<json> {
            httplib::Result result = client.Get(path);
            if (!result || result->status != 200) return std::nullopt;
            json doc = json::parse(result->body, nullptr, false);
            return doc.is_object() ? std::optional<json>(doc) : std::nullopt;
        };
        std::optional<json> world = get("/api/top?n=10"), today = get("/api/top?n=10&day=today"),
                            mine = get("/api/players/" + install);
        struct Found {
            std::string title;
            std::vector<TopRun> runs;
        };
        std::vector<Found> boards;
        std::string yours;
        if (world && today) {
            for (auto [title, board] : {std::pair{"World", &*world}, std::pair{"Today", &*today}}) {
                Found& found = boards.emplace_back(Found{title, {}});
                const json& entries = (*board)["entries"];
                for (const json& e : entries.is_array() ? entries : json::array())
                    if (e.is_object() && e["rank"].is_number_integer() && e["name"].is_string() &&
                        e["distance"].is_number_integer() && e["run"].is_number_integer())
                        found.runs.push_back({e["rank"].get<int>(), e["name"], e["distance"], e["run"]});
            }
            if (mine && (*mine)["allTime"].is_object() && (*mine)["allTime"]["rank"].is_number_integer() &&
                (*mine)["allTime"]["best"].is_number_integer())
                yours = "#" + std::to_string((*mine)["allTime"]["rank"].get<int>()) + "  " +
                        metres((*mine)["allTime"]["best"].get<std::int64_t>());
        }
        // Handed over on the main thread, as the answer is: the service outlives its requests.
        return [this, boards, yours] {
            shownTop_ = boards.empty() ? std::vector<TopRun>{} : boards.front().runs;
            if (boards.empty()) {
                LeaderboardScreen::show("Best distances", {kOffline});
                return;
            }
            std::vector<LeaderboardScreen::Board> shown;
            for (const Found& found : boards) {
                LeaderboardScreen::Board& board = shown.emplace_back();
                board.title = found.title;
                for (const TopRun& run : found.runs) {
                    board.entries.push_back({run.rank, run.name, metres(run.distance), {}});
                    if (watcher_) board.entries.back().watch = [this, id = run.runId] { watchRun(id); };
                }
            }
            LeaderboardScreen::showBoards("Best distances", std::move(shown), yours);
        };
    });
}

void BoardLeaderboardService::watchRun(std::int64_t runId) {
    if (!watcher_ || fetchingToWatch_) return;
    fetchingToWatch_ = true;
    fetchRun(runId, [this, runId](std::optional<StoredRun> run, const std::string& why) {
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
