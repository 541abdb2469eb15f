/*
 * Runs the board's SQL on a SQLite file. run finds or prepares the statement by its name, clears
 * what its last use left, binds the values as text and steps until the rows end, copying each one
 * out. Prepared statements live as long as their connection and are finalized with it. A failure
 * is thrown as a StoreError, and rolling back is left to the caller.
 */
#include "server/sqlite_database.h"

#include <sqlite3.h>

#include <map>

namespace glix::server {

namespace {

// SQLite numbers its parameters ?1, ?2...; the board's statements write them $1, $2... as
// PostgreSQL does, so that one text serves both.
std::string sqliteParameters(std::string_view sql) {
  std::string text(sql);
  // SQLite would take $2 for a mere name and number it by where it first appears, so "b = $2 AND a
  // = $1" would get its values crosswise; ?2 keeps its number. Only the sign is replaced, so $12
  // becomes ?12. Quoted text in the SQL is not spared.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '$' && text[i + 1] >= '0' && text[i + 1] <= '9') text[i] = '?';
  }
  return text;
}

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX leaves out SQLite's own lock on the connection, so it depends on one thread using it
    // at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still gives a handle, which holds the message and has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open the database " + path + ": " + why);
    }
    // A writer waits for another, on this machine, rather than failing at once.
    sqlite3_busy_timeout(db_, 10000);
    // With a write-ahead log, readers go on while a writer works. This follows the timeout because
    // changing the mode may itself meet a lock.
    execute("PRAGMA journal_mode=WAL");
    // Every commit reaches the disk before it is acknowledged.
    execute("PRAGMA synchronous=FULL");
    // A setting of the connection, not of the file: each one must ask, or the schema's REFERENCES
    // may go unenforced.
    execute("PRAGMA foreign_keys=ON");
  }
  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses a connection that still has some.
    for (auto& [name, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void execute(std::string_view sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw StoreError("SQLite: " + why);
    }
  }

  std::vector<SqlRow> run(const Statement& statement,
                          std::span<const SqlText> parameters) override {
    sqlite3_stmt* prepared = prepare(statement);
    sqlite3_reset(prepared);
    // Bindings outlive a reset, so a value from the last run would otherwise stand in for one not
    // given now.
    sqlite3_clear_bindings(prepared);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      // SQLITE_TRANSIENT makes SQLite copy the text, so the statement, which outlives this call,
      // keeps no pointer into the caller's strings.
      const int bound = parameters[i] ? sqlite3_bind_text(prepared, index, parameters[i]->data(),
                                                          static_cast<int>(parameters[i]->size()),
                                                          SQLITE_TRANSIENT)
                                      : sqlite3_bind_null(prepared, index);
      if (bound != SQLITE_OK) fail(statement);
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int step = sqlite3_step(prepared);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(prepared);  // lets go of what the statement held
        throw StoreError("SQLite, " + std::string(statement.name) + ": " + why);
      }
      SqlRow row;
      const int columns = sqlite3_column_count(prepared);
      for (int column = 0; column < columns; ++column) {
        // The text is asked for before its length: this call may convert a number, and
        // sqlite3_column_bytes then counts the converted text.
        const auto* text = sqlite3_column_text(prepared, column);
        if (text == nullptr) {
          row.emplace_back();
        } else {
          row.emplace_back(
              std::string(reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(prepared, column))));
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(prepared);
    return rows;
  }

  // IMMEDIATE takes the write lock at the start: two writers that both began by reading
  // would otherwise find they cannot both write, half-way through.
  void beginWrite() override { execute("BEGIN IMMEDIATE"); }
  void lockForMigration() override {}  // the write lock of beginWrite holds every other out

 private:
  sqlite3_stmt* prepare(const Statement& statement) {
    const std::string key(statement.name);
    // The name alone is the key, so two statements must not share one: the second would run the
    // first one's SQL.
    if (const auto found = prepared_.find(key); found != prepared_.end()) return found->second;
    const std::string sql = sqliteParameters(statement.sql);
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
      fail(statement);
    }
    // Kept only once prepared, so a statement that failed to compile is tried afresh at its next
    // use.
    prepared_.emplace(key, prepared);
    return prepared;
  }

  [[noreturn]] void fail(const Statement& statement) {
    throw StoreError("SQLite, " + std::string(statement.name) + ": " + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace

// Every call opens the file anew, and the connection it returns has its own prepared statements.
std::unique_ptr<SqlConnection> SqliteDatabase::connect() {
  return std::make_unique<SqliteConnection>(path_);
}

}  // namespace glix::server
