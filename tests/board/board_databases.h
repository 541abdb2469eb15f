#pragma once

#include <string>
#include <vector>

namespace glix::board_testing {

// The stores every board test runs against: a new SQLite file in a folder of its own, and,
// where the test script has started PostgreSQL (GLIX_TEST_POSTGRES_HOST, its socket folder,
// and GLIX_TEST_POSTGRES_PORT), a new database on it.
enum class StoreKind { sqlite, postgres };
std::vector<StoreKind> storeKinds();
std::string storeName(StoreKind kind);

// A new, empty database of that kind for one test; removed with it.
class TestDatabase {
 public:
  explicit TestDatabase(StoreKind kind);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& location() const { return location_; }  // for --database
  const std::string& folder() const { return folder_; }
  // Runs SQL on the database behind the server's back: for a board as an older server left it.
  void execute(const std::string& sql) const;

 private:
  StoreKind kind_;
  std::string folder_;
  std::string name_;
  std::string location_;
};

}  // namespace glix::board_testing
