/*
 * Picks the backend by the address's prefix; the test is case-sensitive and matches only at the
 * start.
 */
#include "Database.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

std::unique_ptr<Database> openDatabase(const std::string& address) {
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(address, 8);
    return std::make_unique<SqliteDatabase>(address);
}
