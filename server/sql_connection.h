#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace glix::server {

// A failure of the board's database: it could not be opened, or a statement failed. The
// message is for the operator; a client is told only that the board could not answer.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A statement with its parameters written $1, $2...; each connection prepares it once, by
// its name, and runs it with its parameters bound, never with text pasted into the SQL.
struct Statement {
  std::string_view name;
  std::string_view sql;
};

// One value of a row, as text; nothing for NULL.
using SqlText = std::optional<std::string>;
using SqlRow = std::vector<SqlText>;

// One connection to a database, used by one thread at a time.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs statements without parameters (the schema's, a transaction's begin and end).
  virtual void execute(std::string_view sql) = 0;
  // Runs a prepared statement; every value is bound as text, and the database converts it to
  // its column's type.
  virtual std::vector<SqlRow> run(const Statement& statement,
                                  std::span<const SqlText> parameters) = 0;
  // Begins a transaction that will write, holding what it needs so that it cannot deadlock
  // with another writer half-way.
  virtual void beginWrite() = 0;
  // Inside a write transaction: waits until no other process is migrating the same database.
  virtual void lockForMigration() = 0;
};

// A database the board can open connections to: SQLite's file or PostgreSQL's URL.
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;
  virtual std::unique_ptr<SqlConnection> connect() = 0;
  virtual std::string describe() const = 0;  // for the operator: the file or the server
};

// PostgreSQL for a postgresql:// or postgres:// URL, SQLite's file for anything else.
std::unique_ptr<SqlDatabase> openDatabase(const std::string& fileOrUrl);
bool isPostgresUrl(std::string_view fileOrUrl);

}  // namespace glix::server
