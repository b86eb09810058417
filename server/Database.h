#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

/// A query parameter ($1, $2… in the text, on both databases).
using SqlValue = std::variant<std::int64_t, std::string>;
/// A result row: each column as text, nothing for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

/// A database fault (lost connection, full disk…): the request fails with 503, nothing is
/// half-written, since each change is one transaction.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The work of one transaction; every query takes its values as parameters, never as text.
class SqlTransaction {
public:
    virtual ~SqlTransaction() = default;
    virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
};

/// The board's store, SQLite or PostgreSQL: the same schema and the same queries, but for the
/// few words each says its own way.
class Database {
public:
    enum class Kind { Sqlite, Postgres };
    virtual ~Database() = default;
    virtual Kind kind() const = 0;
    /// Runs `work` in one transaction, committed when it returns and rolled back when it throws.
    /// `writes`: the transaction will write (SQLite then takes its write lock at the start, so
    /// two writers never deadlock on an upgrade).
    virtual void transaction(bool writes, const std::function<void(SqlTransaction&)>& work) = 0;
};

/// "postgresql://…" (or "postgres://…") opens PostgreSQL; anything else is an SQLite file path.
std::unique_ptr<Database> openDatabase(const std::string& address);
