/*
 * Runs units of work as SQLite transactions over one shared connection. transaction() holds the
 * mutex from BEGIN to COMMIT or ROLLBACK, because a connection has one transaction at a time and
 * another thread's statements would land inside it. The mutex is not recursive, so the work must
 * use the SqlTransaction it is given and not call transaction() on the same object.
 */
#include "SqliteDatabase.h"

#include <sqlite3.h>

namespace {

class SqliteTransaction final : public SqlTransaction {
public:
    explicit SqliteTransaction(sqlite3* db) : db_(db) {}

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& values) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        // The statement is finalized on each way out, throws included; one left over would keep
        // sqlite3_close from closing the connection.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(stmt, sqlite3_finalize);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // $N names the N-th value, as in PostgreSQL, wherever and however often it stands.
            const int at = sqlite3_bind_parameter_index(stmt, ("$" + std::to_string(i + 1)).c_str());
            // A value whose $N does not occur in the statement is skipped.
            if (at == 0) continue;
            if (const auto* n = std::get_if<std::int64_t>(&values[i]))
                sqlite3_bind_int64(stmt, at, *n);
            else
                sqlite3_bind_text(stmt, at, std::get<std::string>(values[i]).c_str(), -1, SQLITE_TRANSIENT);
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The text is fetched before its length, since this call may convert the column:
                // an integer 42 comes back as "42" with 2 bytes. A NULL column gives a null
                // pointer.
                const unsigned char* text = sqlite3_column_text(stmt, c);
                if (text)
                    row.emplace_back(std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, c)));
                else
                    row.emplace_back(std::nullopt);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    sqlite3* db_;
};

void run(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw DatabaseError("sqlite: " + why);
    }
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite usually hands out a handle even when opening fails, and the destructor does not
        // run for a constructor that throws.
        sqlite3_close(db_);
        throw DatabaseError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    run(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::transaction(bool writes, const std::function<void(SqlTransaction&)>& work) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock up front, where the busy timeout can wait for it; a read
    // transaction that turns to writing later can fail at once. BEGIN stands outside the try
    // because its failure leaves nothing to roll back.
    run(db_, writes ? "BEGIN IMMEDIATE" : "BEGIN");
    SqliteTransaction tx(db_);
    try {
        work(tx);
        run(db_, "COMMIT");
    } catch (...) {
        // A failed COMMIT can leave the transaction open, so it comes here too. The result is
        // ignored so that the first error reaches the caller.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
