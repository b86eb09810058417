#pragma once

#include "Database.h"

#include <condition_variable>
#include <mutex>

struct PostgresConnection;

/// PostgreSQL through libpqxx: a few connections, each used by one thread at a time.
class PostgresDatabase final : public Database {
public:
    PostgresDatabase(const std::string& address, int connections);
    ~PostgresDatabase() override;
    Kind kind() const override { return Kind::Postgres; }
    void transaction(bool writes, const std::function<void(SqlTransaction&)>& work) override;

private:
    std::unique_ptr<PostgresConnection> take();
    void giveBack(std::unique_ptr<PostgresConnection> connection);

    std::string address_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
};
