#pragma once

#include <string>

#include "server/sql_connection.h"

namespace glix::server {

// One SQLite file, in write-ahead mode so that readers never wait for the writer.
class SqliteDatabase final : public SqlDatabase {
 public:
  explicit SqliteDatabase(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<SqlConnection> connect() override;
  std::string describe() const override { return path_; }

 private:
  std::string path_;
};

}  // namespace glix::server
