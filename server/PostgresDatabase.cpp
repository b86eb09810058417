/*
 * Runs each piece of work as one libpqxx transaction on a connection borrowed from a fixed pool.
 * transaction() takes a connection, lends the work a query wrapper around the open pqxx
 * transaction, commits when the work returns, and puts a connection back on success and on failure
 * alike. The mutex guards only the idle list, so transactions on different connections run side by
 * side.
 */
#include "PostgresDatabase.h"

#include <pqxx/pqxx>

struct PostgresConnection {
    explicit PostgresConnection(const std::string& address) : c(address) {}
    pqxx::connection c;
};

namespace {

class PostgresTransaction final : public SqlTransaction {
public:
    explicit PostgresTransaction(pqxx::work& work) : work_(work) {}

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& values) override {
        std::vector<std::string> texts;
        for (const SqlValue& v : values)
            texts.emplace_back(std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v))
                                                                       : std::get<std::string>(v));
        pqxx::result result = work_.exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
        std::vector<SqlRow> rows;
        for (const auto& r : result) {
            SqlRow row;
            // NULL becomes an empty optional; read as text alone, it would look the same as an
            // empty string.
            for (const auto& field : r)
                row.emplace_back(field.is_null() ? std::nullopt : std::optional<std::string>(field.c_str()));
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    pqxx::work& work_;
};

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& address, int connections) : address_(address) {
    try {
        for (int i = 0; i < connections; ++i) idle_.push_back(std::make_unique<PostgresConnection>(address_));
    } catch (const std::exception& e) {
        throw DatabaseError(std::string("cannot connect to PostgreSQL: ") + e.what());
    }
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresConnection> PostgresDatabase::take() {
    std::unique_lock lock(mutex_);
    // The condition is tested again after each wake-up, because another thread may have taken the
    // connection first.
    available_.wait(lock, [&] { return !idle_.empty(); });
    std::unique_ptr<PostgresConnection> c = std::move(idle_.back());
    idle_.pop_back();
    return c;
}

void PostgresDatabase::giveBack(std::unique_ptr<PostgresConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

void PostgresDatabase::transaction(bool, const std::function<void(SqlTransaction&)>& work) {
    std::unique_ptr<PostgresConnection> c = take();
    try {
        // A connection the server lost (a database restart) is made again for the next one.
        if (!c->c.is_open()) c = std::make_unique<PostgresConnection>(address_);
        // If the work throws, the commit is skipped and w is destroyed before a handler runs. That
        // rolls back, so the connection returns to the pool with no transaction open.
        pqxx::work w(c->c);
        PostgresTransaction tx(w);
        work(tx);
        w.commit();
    } catch (const pqxx::failure& e) {
        // After a failed reconnect c still holds the closed connection; giving it back keeps the
        // pool's size, and its next user tries again.
        giveBack(std::move(c));
        throw DatabaseError(std::string("postgresql: ") + e.what());
    } catch (...) {
        giveBack(std::move(c));
        throw;
    }
    giveBack(std::move(c));
}
