/*
 * Runs the board's SQL on PostgreSQL through libpq. Each connect() opens a new connection, which
 * prepares a statement at its first use and afterwards sends only its name and values. The results
 * of execute and run pass through check, which returns only on success; on a failure it drops the
 * open transaction and the prepared statements before it throws, so the caller must begin its work
 * again.
 */
#include "server/postgres_database.h"

#include <libpq-fe.h>

#include <set>

namespace glix::server {

namespace {

// A key of its own for the advisory lock that migrations hold: any number the board's
// processes agree on.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(6245041)";

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    // libpq hands back an object even when connecting failed, and its message must be copied
    // before PQfinish frees it.
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
      const std::string why = connection_ ? PQerrorMessage(connection_) : "out of memory";
      PQfinish(connection_);
      throw StoreError("cannot connect to PostgreSQL: " + trimmed(why));
    }
    // Silences notices, such as the one CREATE TABLE IF NOT EXISTS gives for a table already
    // there.
    execute("SET client_min_messages = warning");
  }
  ~PostgresConnection() override { PQfinish(connection_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  void execute(std::string_view sql) override {
    PGresult* result = PQexec(connection_, std::string(sql).c_str());
    check(result, "");
    PQclear(result);
  }

  std::vector<SqlRow> run(const Statement& statement,
                          std::span<const SqlText> parameters) override {
    const std::string name(statement.name);
    if (!prepared_.contains(name)) {
      // No parameter types are given: the server infers each from where $1, $2... stand.
      PGresult* result =
          PQprepare(connection_, name.c_str(), std::string(statement.sql).c_str(), 0, nullptr);
      check(result, name);
      PQclear(result);
      prepared_.insert(name);
    }
    std::vector<const char*> values;
    // The pointers borrow the parameters' own storage, which lasts through the call; a null
    // pointer sends SQL NULL.
    for (const SqlText& parameter : parameters) {
      values.push_back(parameter ? parameter->c_str() : nullptr);
    }
    PGresult* result = PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                      values.data(), nullptr, nullptr, 0);
    check(result, name);
    std::vector<SqlRow> rows;
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        // PQgetvalue gives an empty text for NULL too, so only this test tells them apart.
        if (PQgetisnull(result, r, c)) {
          row.emplace_back();
        } else {
          row.emplace_back(std::string(PQgetvalue(result, r, c),
                                       static_cast<std::size_t>(PQgetlength(result, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
  }

  void beginWrite() override { execute("BEGIN"); }
  // The lock ends with its transaction, so beginWrite must come first: as a lone statement it
  // would be let go at once.
  void lockForMigration() override { execute(kMigrationLock); }

 private:
  static std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }

  // Clears a failed result itself and leaves a good one to the caller. A null result reads as a
  // fatal error, and the reason is then asked of the connection.
  void check(PGresult* result, const std::string& name) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string why = result ? PQresultErrorMessage(result) : PQerrorMessage(connection_);
    PQclear(result);
    if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
    // A failed statement spoils the transaction it was in, and a reset connection has none:
    // either way the next use starts clean.
    prepared_.clear();
    if (PQstatus(connection_) == CONNECTION_OK) {
      PGresult* rollback = PQexec(connection_, "ROLLBACK");
      PQclear(rollback);
      // Keeps the server in step with the emptied prepared_: a name it still knew could not be
      // prepared again.
      PGresult* forget = PQexec(connection_, "DEALLOCATE ALL");
      PQclear(forget);
    }
    throw StoreError("PostgreSQL" + (name.empty() ? "" : ", " + name) + ": " + trimmed(why));
  }

  PGconn* connection_;
  std::set<std::string> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> PostgresDatabase::connect() {
  return std::make_unique<PostgresConnection>(url_);
}

// The URL without its password, which the operator's log must never show.
std::string PostgresDatabase::describe() const {
  PQconninfoOption* options = PQconninfoParse(url_.c_str(), nullptr);
  if (options == nullptr) return "PostgreSQL";
  std::string text = "PostgreSQL";
  for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    const std::string keyword = option->keyword;
    if (option->val == nullptr || *option->val == '\0') continue;
    // Lists what may be shown rather than what must be hidden, so sslpassword and the like stay
    // out as well.
    if (keyword == "host" || keyword == "port" || keyword == "dbname" || keyword == "user") {
      text += " " + keyword + "=" + option->val;
    }
  }
  PQconninfoFree(options);
  return text;
}

}  // namespace glix::server
