/*
 * Picks the database class by how the text begins, comparing case exactly; a connection is opened
 * only later, by the chosen object's connect().
 */
#include "server/postgres_database.h"
#include "server/sql_connection.h"
#include "server/sqlite_database.h"

namespace glix::server {

bool isPostgresUrl(std::string_view fileOrUrl) {
  return fileOrUrl.starts_with("postgresql://") || fileOrUrl.starts_with("postgres://");
}

std::unique_ptr<SqlDatabase> openDatabase(const std::string& fileOrUrl) {
  if (isPostgresUrl(fileOrUrl)) return std::make_unique<PostgresDatabase>(fileOrUrl);
  return std::make_unique<SqliteDatabase>(fileOrUrl);
}

}  // namespace glix::server
