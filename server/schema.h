#pragma once

#include <span>
#include <string_view>

#include "server/sql_connection.h"

namespace glix::server {

// The board's schema, as numbered steps: a database is at the version of the last step it
// took, and opening it takes the steps it lacks, in order, in one transaction. A step, once
// released, never changes; a new one is added at the end. Every step is plain SQL that
// SQLite and PostgreSQL read alike.
struct Migration {
  int version;
  std::string_view sql;
};
std::span<const Migration> migrations();

// Brings the database up to the last version; several processes may do this at once.
void migrate(SqlConnection& connection);

}  // namespace glix::server
