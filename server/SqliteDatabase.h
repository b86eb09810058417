#pragma once

#include "Database.h"

#include <mutex>

struct sqlite3;

/// One SQLite file in WAL mode, one connection shared by the process's threads in turn.
/// Commits are synced (synchronous=FULL), so an acknowledged score survives a crash of the
/// process or of the machine; several processes may share the file (busy timeout).
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    Kind kind() const override { return Kind::Sqlite; }
    void transaction(bool writes, const std::function<void(SqlTransaction&)>& work) override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};
