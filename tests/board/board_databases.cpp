/*
 * Makes and removes the throwaway databases of the board tests and runs SQL on them. Each call
 * that runs SQL opens and closes a connection of its own, so nothing is held open between calls. A
 * failed statement becomes a std::runtime_error with the library's message.
 */
#include "board_databases.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace glix::board_testing {

namespace {

// Null when unset, which leaves PostgreSQL out of storeKinds(); postgresUrl() needs it set.
const char* postgresHost() { return std::getenv("GLIX_TEST_POSTGRES_HOST"); }

std::string postgresUrl(const std::string& database) {
  const char* port = std::getenv("GLIX_TEST_POSTGRES_PORT");
  return "postgresql:///" + database + "?host=" + postgresHost() +
         "&port=" + (port ? port : "5432");
}

// Runs one statement on one of the cluster's databases, its own by default.
void onCluster(const std::string& sql, const std::string& database = "postgres") {
  PGconn* connection = PQconnectdb(postgresUrl(database).c_str());
  PGresult* result = PQexec(connection, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Copied now, since PQfinish frees the connection's message.
  const std::string why = PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
  if (!ok) throw std::runtime_error("PostgreSQL: " + why);
}

}  // namespace

std::vector<StoreKind> storeKinds() {
  std::vector<StoreKind> kinds{StoreKind::sqlite};
  if (postgresHost() != nullptr) kinds.push_back(StoreKind::postgres);
  return kinds;
}

std::string storeName(StoreKind kind) {
  return kind == StoreKind::sqlite ? "SQLite" : "PostgreSQL";
}

TestDatabase::TestDatabase(StoreKind kind) : kind_(kind) {
  char pattern[] = "/tmp/glix-board-XXXXXX";
  folder_ = ::mkdtemp(pattern);
  if (kind == StoreKind::sqlite) {
    location_ = folder_ + "/board.sqlite";
    return;
  }
  static std::atomic<int> count{0};
  // The process id keeps test programs running at once apart, the counter the databases within
  // one: board_4242_1, then board_4242_2.
  name_ = "board_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
  onCluster("CREATE DATABASE " + name_);
  location_ = postgresUrl(name_);
}

void TestDatabase::execute(const std::string& sql) const {
  if (kind_ == StoreKind::postgres) return onCluster(sql, name_);
  sqlite3* connection = nullptr;
  char* why = nullptr;
  const bool ok = sqlite3_open(location_.c_str(), &connection) == SQLITE_OK &&
                  sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &why) == SQLITE_OK;
  // why stays null when the open itself failed; the connection then holds the message. Copied
  // before both are freed.
  const std::string message = why ? why : sqlite3_errmsg(connection);
  sqlite3_free(why);
  sqlite3_close(connection);
  if (!ok) throw std::runtime_error("SQLite: " + message);
}

TestDatabase::~TestDatabase() {
  if (kind_ == StoreKind::postgres) {
    try {
      // FORCE ends sessions still connected, which would otherwise block the drop. A failure is
      // swallowed because a destructor must not throw.
      onCluster("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::runtime_error&) {
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace glix::board_testing
