/*
 * Answers a score board's HTTP requests in JSON: a submitted run is checked, queued in the store,
 * replayed by the workers, and then reported with its standings. The constructor sets up the
 * routes; after that bind must succeed before serve, which blocks until stop is called. Handlers
 * run side by side on the server's thread pool and meet the replay workers through the store and a
 * count of finished jobs. A submission waits a while for its own job and otherwise hands out a job
 * number to ask about later.
 */
#include "BoardServer.h"

#include "Hashing.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <regex>

namespace {

using nlohmann::json;

std::int64_t systemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // A reason may quote a cut piece of what the client sent: bad UTF-8 is replaced, not thrown.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason) { answer(res, status, {{"error", reason}}); }

// No standing becomes a JSON null, so the field is still present in the answer.
json standingJson(const std::optional<PlayerStanding>& s) {
    if (!s) return nullptr;
    return {{"best", s->best}, {"rank", s->rank}, {"run", s->runId}};
}

// A board's day from the query: "today", a date, or none (the all-time board).
std::optional<std::string> boardOf(const httplib::Request& req, std::int64_t nowMs, bool& bad) {
    // When bad comes back true the returned text is still the rejected one, so callers must test
    // bad before using the day.
    bad = false;
    if (!req.has_param("day")) return std::nullopt;
    const std::string day = req.get_param_value("day");
    if (day == "today") return BoardServer::dayOf(nowMs);
    static const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    if (!std::regex_match(day, date)) bad = true;
    return day;
}

}  // namespace

// Days are counted in UTC, whatever the server's time zone: 86400000 ms is 86400 s and gives
// "1970-01-02". gmtime_r fills a local struct, since handlers on several threads may call this at
// once.
std::string BoardServer::dayOf(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

BoardServer::BoardServer(BoardConfig config, Database& db, Verifier& verifier)
    : config_(std::move(config)),
      store_(db),
      workers_(store_, verifier, config_.workers, config_.nowMs ? config_.nowMs : systemNowMs, config_.staleJobMs),
      byInstall_(config_.perInstall),
      byAddress_(config_.perAddress),
      http_(std::make_unique<httplib::Server>()) {
    // The handlers call config_.nowMs without testing it. The workers had to be given the same
    // fallback in the initialiser list, which runs before this line.
    if (!config_.nowMs) config_.nowMs = systemNowMs;
    http_->set_payload_max_length(config_.maxBodyBytes);
    // Headers and body go out in separate writes: without this each answer waits for the
    // client's delayed acknowledgement (40 ms).
    http_->set_tcp_nodelay(true);
    // Submissions wait for their replay while holding a thread: more threads than replay
    // workers, so reads are still answered while replays queue.
    http_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    routes();
}

BoardServer::~BoardServer() { stop(); }

int BoardServer::bind(const std::string& host, int port) {
    // The library listens with a backlog of 5: a burst of players connecting at once would
    // overflow it and wait a second for each retry, or fail. Listening again raises it.
    int listening = -1;
    // Setting this callback replaces the library's default, so the default options are applied by
    // hand before the socket is noted for the second listen call.
    http_->set_socket_options([&listening](int socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    // bind_to_any_port returns the port the system chose, bind_to_port only success or failure;
    // both are brought to one result, the port or -1.
    const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound >= 0 && listening >= 0) ::listen(listening, 1024);
    return bound;
}

bool BoardServer::serve() { return http_->listen_after_bind(); }

void BoardServer::stop() {
    // Set before the server stops, so submissions waiting on a replay leave their loop with a 202
    // and do not hold their threads until the deadline.
    stopping_ = true;
    http_->stop();
}

void BoardServer::routes() {
    // Every fault of the store becomes a plain 503, never a dropped connection.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string why = "unknown fault";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            why = e.what();
        }
        std::fprintf(stderr, "quivvle-board: %s\n", why.c_str());
        refuse(res, 503, "the board cannot answer just now");
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for refusals made by the handlers too. A body means the reason is
        // already written: without this test "no such run" would turn into "no such page".
        if (!res.body.empty()) return;
        if (res.status == 413) refuse(res, 413, "the request body is too large");
        else if (res.status == 404) refuse(res, 404, "no such page");
        else refuse(res, res.status, "the request cannot be served");
    });

    // The answer to a finished submission: its verdict and, when ranked, where it stands.
    auto verdictJson = [this](const JobResult& result, const std::string& install, httplib::Response& res) {
        if (result.status != 200 && result.status != 201) return refuse(res, result.status, result.reason);
        const std::optional<StoredRun> run = store_.run(result.runId);
        json body = {{"run", result.runId}};
        if (run) {
            body["distance"] = run->distance;
            body["day"] = run->day;
            body["allTime"] = standingJson(store_.standing(BoardStore::allTime, install));
            // Uses the run's stored day, not the clock's: a run sent again a day later is still
            // placed on the board of its own day.
            body["today"] = standingJson(store_.standing(run->day, install));
        }
        answer(res, result.status, body);
    };

    http_->Post("/api/runs", [this, verdictJson](const httplib::Request& req, httplib::Response& res) {
        // Counted before the body is parsed, so an address over its limit costs no parsing. The
        // limit per install has to wait until parsing has yielded the id.
        if (!byAddress_.allow(req.remote_addr)) return refuse(res, 429, "too many submissions from this address");
        ParsedSubmission parsed = parseSubmission(req.body, config_.rules);
        if (!parsed.submission) return refuse(res, parsed.status, parsed.error);
        const Submission& s = *parsed.submission;
        if (!byInstall_.allow(s.install)) return refuse(res, 429, "too many submissions from this install");
        // One reading of the clock serves the whole submission, so the day handed to the queue is
        // that of arrival, however long the replay takes.
        const std::int64_t now = config_.nowMs();
        // Install keys are long random tokens, so a plain hash keeps them safe at rest.
        const std::string keyHash = sha256Hex("quivvle install key\n" + s.install + "\n" + s.key);
        if (store_.bindInstall(s.install, keyHash, s.name, now) == BoardStore::Binding::Other)
            return refuse(res, 403, "this install id belongs to another install key");
        // A run is its game: the same events with other comments or spacing are the same run.
        const std::string runHash = sha256Hex(s.build + "\n" + std::to_string(s.seed) + "\n" + s.events);
        // The same install sending a run again gets its standing at once with 200, and nothing is
        // queued or replayed a second time.
        if (auto known = store_.runByHash(runHash)) {
            if (known->second != s.install) return refuse(res, 409, "this run is already on the board for another player");
            return verdictJson({true, 200, "", known->first, s.install}, s.install, res);
        }
        const std::optional<std::int64_t> job = store_.enqueue(s, runHash, dayOf(now), now, config_.maxWaiting);
        if (!job) {
            res.set_header("Retry-After", "5");
            return refuse(res, 429, "the board has too many runs to replay: send it again later");
        }
        // The job must be in the store before the workers are woken, or they could look and find
        // nothing.
        workers_.wake();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.answerWaitMs);
        for (;;) {
            // The count is read before the result. If it is 7 and the job finishes between the two
            // reads, the wait below is for a finish after 7, which has already happened; read the
            // other way round, that finish would be missed.
            const std::uint64_t finished = workers_.finishCount();
            const JobResult result = store_.jobResult(*job);
            if (result.done) return verdictJson(result, s.install, res);
            // Tested after the result, so a job is looked up at least once even with a wait of
            // zero.
            if (std::chrono::steady_clock::now() >= deadline || stopping_) break;
            workers_.waitForFinishAfter(finished, 50);
        }
        answer(res, 202, {{"job", *job}});
    });

    http_->Get(R"(/api/jobs/(\d{1,18}))", [this, verdictJson](const httplib::Request& req, httplib::Response& res) {
        // The route admits at most 18 digits, which always fit in 64 bits, so stoll cannot throw
        // here.
        const std::int64_t id = std::stoll(req.matches[1]);
        const JobResult result = store_.jobResult(id);
        if (!result.done) return answer(res, 202, {{"job", id}});
        verdictJson(result, result.install, res);
    });

    http_->Get("/api/top", [this](const httplib::Request& req, httplib::Response& res) {
        bool bad = false;
        const std::optional<std::string> day = boardOf(req, config_.nowMs(), bad);
        if (bad) return refuse(res, 400, "\"day\" must be YYYY-MM-DD or today");
        int n = 10;
        if (req.has_param("n")) {
            const std::string text = req.get_param_value("n");
            // Three digits at most keep stoi from throwing; values such as 0 or 999 get through to
            // the range check below.
            if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
                return refuse(res, 400, "\"n\" must be from 1 to 100");
            n = std::stoi(text);
            if (n < 1 || n > 100) return refuse(res, 400, "\"n\" must be from 1 to 100");
        }
        json entries = json::array();
        for (const BoardEntry& e : store_.top(day.value_or(BoardStore::allTime), n))
            entries.push_back({{"rank", e.rank}, {"name", e.name}, {"distance", e.distance}, {"run", e.runId}});
        json body = {{"entries", entries}};
        // Present only when a day was asked for, and "today" is given back as the actual date.
        if (day) body["day"] = *day;
        answer(res, 200, body);
    });

    http_->Get(R"(/api/players/([A-Za-z0-9_-]{16,64}))", [this](const httplib::Request& req, httplib::Response& res) {
        bool bad = false;
        // Without a day this route means today, whereas /api/top then means the all-time board.
        const std::string day = boardOf(req, config_.nowMs(), bad).value_or(dayOf(config_.nowMs()));
        if (bad) return refuse(res, 400, "\"day\" must be YYYY-MM-DD or today");
        const std::string install = req.matches[1];
        std::optional<PlayerStanding> allTime = store_.standing(BoardStore::allTime, install);
        if (!allTime) return refuse(res, 404, "this install has no run on the board");
        // The "today" field holds the standing for whichever day was asked, named in "day"; it is
        // null if the install has none there.
        answer(res, 200, {{"allTime", standingJson(allTime)}, {"day", day}, {"today", standingJson(store_.standing(day, install))}});
    });

    http_->Get(R"(/api/runs/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::optional<StoredRun> run = store_.run(std::stoll(req.matches[1]));
        if (!run) return refuse(res, 404, "no such run");
        answer(res, 200,
               {{"run", run->id}, {"name", run->name}, {"distance", run->distance}, {"seed", run->seed},
                {"build", run->build}, {"script", run->script}, {"day", run->day}});
    });

    // Answers from the configuration alone, without asking the store.
    http_->Get("/api/health", [this](const httplib::Request&, httplib::Response& res) {
        answer(res, 200, {{"build", config_.rules.buildId}});
    });
}
