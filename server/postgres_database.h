#pragma once

#include <string>

#include "server/sql_connection.h"

namespace glix::server {

// A PostgreSQL database by its URL (postgresql://user@host:port/name?...), shared by every
// glix-server that names it.
class PostgresDatabase final : public SqlDatabase {
 public:
  explicit PostgresDatabase(std::string url) : url_(std::move(url)) {}
  std::unique_ptr<SqlConnection> connect() override;
  std::string describe() const override;

 private:
  std::string url_;
};

}  // namespace glix::server
