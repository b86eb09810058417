/*
 * Keeps players, runs, bests and jobs in SQL, with one transaction per method on a Database that
 * must outlive the store. A submission moves through the jobs table: enqueue adds it as queued,
 * takeJob marks it running, finishAccepted or finishRefused marks it done, and jobResult reads the
 * verdict. Only finishAccepted writes runs and bests, which top, standing and run read back.
 * bindInstall has to come before a run is accepted, since runs and bests refer to the players row
 * it makes. Results leave each callback through captured variables, and a plain return inside a
 * callback still commits.
 */
#include "BoardStore.h"

#include <string>

namespace {

// Integer columns arrive as text. NULL becomes 0, so a job with no run_id reads as run 0; text
// that is not a number makes std::stoll throw, which rolls back the transaction around it.
std::int64_t number(const std::optional<std::string>& text) { return text ? std::stoll(*text) : 0; }

}  // namespace

BoardStore::BoardStore(Database& db) : db_(db) {
    const bool pg = db_.kind() == Database::Kind::Postgres;
    // Either spelling has the database assign the id on insert. SQLite does so only for a column
    // typed exactly INTEGER PRIMARY KEY, so BIGINT would not do here.
    const std::string id = pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY";
    // Runs in this order at every start: players precedes runs and bests, which reference it. IF
    // NOT EXISTS leaves a table that is already there as it is, so a column added here does not
    // reach an existing database. The ON CONFLICT clauses below depend on the unique run_hash and
    // on the primary keys of players and bests.
    const std::string schema[] = {
        "CREATE TABLE IF NOT EXISTS players (install_id TEXT PRIMARY KEY, key_hash TEXT NOT NULL, "
        "name TEXT NOT NULL, created_ms BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS runs (id " + id +
            ", install_id TEXT NOT NULL REFERENCES players (install_id), name TEXT NOT NULL, "
            "score BIGINT NOT NULL, seed BIGINT NOT NULL, build_id TEXT NOT NULL, script TEXT NOT NULL, "
            "run_hash TEXT NOT NULL UNIQUE, day TEXT NOT NULL, accepted_ms BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS bests (board TEXT NOT NULL, install_id TEXT NOT NULL REFERENCES players "
        "(install_id), score BIGINT NOT NULL, run_id BIGINT NOT NULL, achieved_ms BIGINT NOT NULL, "
        "PRIMARY KEY (board, install_id))",
        "CREATE INDEX IF NOT EXISTS bests_by_score ON bests (board, score)",
        "CREATE TABLE IF NOT EXISTS jobs (id " + id +
            ", state TEXT NOT NULL, install_id TEXT NOT NULL, name TEXT NOT NULL, claimed BIGINT NOT NULL, "
            "seed BIGINT NOT NULL, build_id TEXT NOT NULL, script TEXT NOT NULL, run_hash TEXT NOT NULL, "
            "day TEXT NOT NULL, submitted_ms BIGINT NOT NULL, taken_ms BIGINT, taken_by TEXT, status INTEGER, "
            "reason TEXT, run_id BIGINT)",
        "CREATE INDEX IF NOT EXISTS jobs_by_state ON jobs (state, id)",
    };
    // Two servers starting at once on one PostgreSQL would race on the catalogue; a lock
    // held to the end of the transaction lets one create and the other see it done.
    db_.transaction(true, [&](SqlTransaction& tx) {
        if (pg) tx.query("SELECT pg_advisory_xact_lock(7166)");
        for (const std::string& statement : schema) tx.query(statement);
    });
}

BoardStore::Binding BoardStore::bindInstall(const std::string& install, const std::string& keyHash,
                                            const std::string& name, std::int64_t nowMs) {
    Binding binding = Binding::Other;
    db_.transaction(true, [&](SqlTransaction& tx) {
        // Inserting before looking lets the database decide who is first when two requests bring
        // the same new install id: RETURNING gives a row only to the insert that took place.
        const auto added = tx.query(
            "INSERT INTO players (install_id, key_hash, name, created_ms) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (install_id) DO NOTHING RETURNING install_id",
            {install, keyHash, name, nowMs});
        if (!added.empty()) {
            binding = Binding::New;
            return;
        }
        const auto rows = tx.query("SELECT key_hash FROM players WHERE install_id = $1", {install});
        // A different key hash leaves the row untouched, so a player's name changes only together
        // with a matching key.
        binding = !rows.empty() && rows[0][0] == keyHash ? Binding::Same : Binding::Other;
        if (binding == Binding::Same) tx.query("UPDATE players SET name = $2 WHERE install_id = $1", {install, name});
    });
    return binding;
}

// At most one row can match, because run_hash is unique. Only accepted runs are searched: a
// submission still queued, or refused, is not found here.
std::optional<std::pair<std::int64_t, std::string>> BoardStore::runByHash(const std::string& runHash) {
    std::optional<std::pair<std::int64_t, std::string>> found;
    db_.transaction(false, [&](SqlTransaction& tx) {
        const auto rows = tx.query("SELECT id, install_id FROM runs WHERE run_hash = $1", {runHash});
        if (!rows.empty()) found.emplace(number(rows[0][0]), *rows[0][1]);
    });
    return found;
}

std::optional<std::int64_t> BoardStore::enqueue(const Submission& run, const std::string& runHash,
                                                const std::string& day, std::int64_t nowMs, int maxWaiting) {
    std::optional<std::int64_t> id;
    db_.transaction(true, [&](SqlTransaction& tx) {
        // Running jobs count as well as queued ones. With maxWaiting 64, a 64th unfinished job is
        // still let in; the next finds 64 and gets no id.
        const auto waiting = tx.query("SELECT COUNT(*) FROM jobs WHERE state <> 'done'");
        if (number(waiting[0][0]) >= maxWaiting) return;
        // The seed is widened to 64 bits because a query value is either std::int64_t or text, and
        // an unsigned 32-bit seed can exceed a signed 32-bit column; takeJob and run narrow it
        // back.
        const auto rows = tx.query(
            "INSERT INTO jobs (state, install_id, name, claimed, seed, build_id, script, run_hash, day, submitted_ms) "
            "VALUES ('queued', $1, $2, $3, $4, $5, $6, $7, $8, $9) RETURNING id",
            {run.install, run.name, run.distance, std::int64_t{run.seed}, run.build, run.script, runHash, day, nowMs});
        id = number(rows[0][0]);
    });
    return id;
}

std::optional<Job> BoardStore::takeJob(std::int64_t nowMs, std::int64_t staleBeforeMs, const std::string& taker) {
    // PostgreSQL: rows another server's worker is taking are skipped, not waited for.
    // SQLite: the write lock taken at BEGIN makes the whole take one step.
    const std::string lock = db_.kind() == Database::Kind::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
    std::optional<Job> job;
    db_.transaction(true, [&](SqlTransaction& tx) {
        // The lowest id wins, whether queued or stale. With staleBeforeMs 820000, a running job
        // taken at 819999 is eligible again and one taken at 820000 is not.
        const auto rows = tx.query(
            "SELECT id, install_id, name, claimed, seed, build_id, script, run_hash, day FROM jobs "
            "WHERE state = 'queued' OR (state = 'running' AND taken_ms < $1) ORDER BY id LIMIT 1" +
                lock,
            {staleBeforeMs});
        if (rows.empty()) return;
        const SqlRow& r = rows[0];
        Job j;
        j.id = number(r[0]);
        j.run.install = *r[1];
        j.run.name = *r[2];
        j.run.distance = number(r[3]);
        j.run.seed = static_cast<std::uint32_t>(number(r[4]));
        j.run.build = *r[5];
        j.run.script = *r[6];
        j.runHash = *r[7];
        j.day = *r[8];
        // Done in the transaction that selected the row, so no other taker can get it in between.
        // Writing taken_ms anew also restarts the stale clock for a job that is taken over.
        tx.query("UPDATE jobs SET state = 'running', taken_ms = $2, taken_by = $3 WHERE id = $1", {j.id, nowMs, taker});
        job = std::move(j);
    });
    return job;
}

// The run, its places on the boards and the job's verdict commit together, so a job never reads as
// done with 201 while its run is missing. If anything throws, the job stays running until it goes
// stale.
JobResult BoardStore::finishAccepted(const Job& job, std::int64_t nowMs) {
    JobResult result;
    db_.transaction(true, [&](SqlTransaction& tx) {
        result = {true, 201, "", 0, job.run.install};
        const auto added = tx.query(
            "INSERT INTO runs (install_id, name, score, seed, build_id, script, run_hash, day, accepted_ms) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (run_hash) DO NOTHING RETURNING id",
            {job.run.install, job.run.name, job.run.distance, std::int64_t{job.run.seed}, job.run.build,
             job.run.script, job.runHash, job.day, nowMs});
        // No row back means the hash is already stored. A job taken over as stale, whose first
        // worker finished after all, ends here too. The bests are not touched again, since they
        // were written along with the stored run.
        if (added.empty()) {
            // The same run came twice (a client resending after a lost answer): it counts once.
            const auto rows = tx.query("SELECT id, install_id FROM runs WHERE run_hash = $1", {job.runHash});
            result.runId = number(rows[0][0]);
            // The whole result is replaced, which also resets runId to 0: the other player's run
            // id is not passed on.
            if (*rows[0][1] != job.run.install)
                result = {true, 409, "this run is already on the board for another player", 0, job.run.install};
            else
                result.status = 200;
        } else {
            result.runId = number(added[0][0]);
            // One run competes on two boards, all time and the day it was submitted. The upsert
            // replaces a best only when the new score is strictly higher: after 700, another 700
            // keeps the old run and its achieved_ms, and so its earlier place among equals.
            for (const std::string& board : {std::string(allTime), job.day})
                tx.query(
                    "INSERT INTO bests (board, install_id, score, run_id, achieved_ms) VALUES ($1, $2, $3, $4, $5) "
                    "ON CONFLICT (board, install_id) DO UPDATE SET score = excluded.score, run_id = excluded.run_id, "
                    "achieved_ms = excluded.achieved_ms WHERE excluded.score > bests.score",
                    {board, job.run.install, job.run.distance, result.runId, nowMs});
        }
        tx.query("UPDATE jobs SET state = 'done', status = $2, reason = $3, run_id = $4 WHERE id = $1",
                 {job.id, std::int64_t{result.status}, result.reason, result.runId});
    });
    return result;
}

// run_id stays NULL, which jobResult reports as run 0.
void BoardStore::finishRefused(const Job& job, int status, const std::string& reason) {
    db_.transaction(true, [&](SqlTransaction& tx) {
        tx.query("UPDATE jobs SET state = 'done', status = $2, reason = $3 WHERE id = $1",
                 {job.id, std::int64_t{status}, reason});
    });
}

JobResult BoardStore::jobResult(std::int64_t jobId) {
    JobResult result;
    db_.transaction(false, [&](SqlTransaction& tx) {
        const auto rows =
            tx.query("SELECT state, status, reason, run_id, install_id FROM jobs WHERE id = $1", {jobId});
        // An unknown id and an unfinished job look the same to the caller: a result with done
        // false and status 0.
        if (rows.empty() || rows[0][0] != "done") return;
        result = {true, static_cast<int>(number(rows[0][1])), rows[0][2].value_or(""), number(rows[0][3]), *rows[0][4]};
    });
    return result;
}

// Age counts from submission, not from the finish. Queued and running jobs stay however old they
// are.
void BoardStore::pruneJobs(std::int64_t beforeMs) {
    db_.transaction(true, [&](SqlTransaction& tx) {
        tx.query("DELETE FROM jobs WHERE state = 'done' AND submitted_ms < $1", {beforeMs});
    });
}

// Names come from players, so a renamed player appears under the current name even for an older
// run. For scores 900, 700, 700, 500 the ranks are 1, 2, 2, 4.
std::vector<BoardEntry> BoardStore::top(const std::string& board, int count) {
    std::vector<BoardEntry> entries;
    db_.transaction(false, [&](SqlTransaction& tx) {
        // Equal scores share a rank; the one who got there first is listed first.
        const auto rows = tx.query(
            "SELECT RANK() OVER (ORDER BY b.score DESC), p.name, b.score, b.run_id FROM bests b "
            "JOIN players p ON p.install_id = b.install_id WHERE b.board = $1 "
            "ORDER BY b.score DESC, b.achieved_ms, b.run_id LIMIT $2",
            {board, std::int64_t{count}});
        for (const SqlRow& r : rows) entries.push_back({number(r[0]), *r[1], number(r[2]), number(r[3])});
    });
    return entries;
}

std::optional<PlayerStanding> BoardStore::standing(const std::string& board, const std::string& install) {
    std::optional<PlayerStanding> standing;
    db_.transaction(false, [&](SqlTransaction& tx) {
        // Counts the strictly better bests and adds one below, which agrees with RANK() in top:
        // with 900, 700, 700, 500, both players at 700 have one better and rank 2. A player
        // without a best on this board gets nothing, not rank 0.
        const auto rows = tx.query(
            "SELECT b.score, b.run_id, (SELECT COUNT(*) FROM bests o WHERE o.board = b.board AND o.score > b.score) "
            "FROM bests b WHERE b.board = $1 AND b.install_id = $2",
            {board, install});
        if (!rows.empty()) standing = PlayerStanding{number(rows[0][0]), number(rows[0][2]) + 1, number(rows[0][1])};
    });
    return standing;
}

// Gives the name stored with the run at submission, which may differ from the player's current one
// in top.
std::optional<StoredRun> BoardStore::run(std::int64_t id) {
    std::optional<StoredRun> run;
    db_.transaction(false, [&](SqlTransaction& tx) {
        const auto rows =
            tx.query("SELECT id, name, score, seed, build_id, script, day FROM runs WHERE id = $1", {id});
        if (rows.empty()) return;
        const SqlRow& r = rows[0];
        run = StoredRun{number(r[0]), *r[1], number(r[2]), static_cast<std::uint32_t>(number(r[3])), *r[4], *r[5], *r[6]};
    });
    return run;
}
