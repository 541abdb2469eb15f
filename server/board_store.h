#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/board_entry.h"
#include "server/sql_connection.h"

namespace glix::server {

// Who posts, and under what name.
struct NameClaim {
  std::string name;                      // as the poster wrote it
  std::optional<std::string> keyDigest;  // of the key the poster holds, if any
  std::string newKeyDigest;              // kept for the name when it is new
};

enum class PostOutcome {
  added,      // a new entry, committed
  duplicate,  // the same play was posted before, in this text or another: that entry
  nameTaken,  // the name belongs to another key; nothing was written
};

struct PostResult {
  PostOutcome outcome = PostOutcome::added;
  BoardEntry entry;
  bool newName = false;  // the claim's new key now holds the name
};

// The board kept in a database: every read and write of it, each in one transaction, through
// prepared statements. Safe to use from many threads: each takes a connection of its own.
class BoardStore {
 public:
  // Opens the database and brings its schema up to date.
  explicit BoardStore(std::unique_ptr<SqlDatabase> database);
  ~BoardStore();
  BoardStore(const BoardStore&) = delete;
  BoardStore& operator=(const BoardStore&) = delete;

  // Adds the entry under the claimed name, committed before this returns.
  PostResult post(const BoardEntry& entry, const std::string& recording, const NameClaim& claim);

  // The digest of the key that holds the name, when someone has posted under it.
  std::optional<std::string> ownerOf(const std::string& name);
  std::optional<BoardEntry> byDigest(const std::string& digest);
  std::optional<BoardEntry> byId(const std::string& id);
  std::optional<BoardEntry> byPlayDigest(const std::string& playDigest);
  // Games posted before plays had digests, the earliest post first.
  struct StoredGame {
    std::string id;
    std::string recording;
    bool hidden = false;
  };
  std::vector<StoredGame> gamesWithoutPlayDigest();
  // Gives the game its play's digest; false when another game holds that play already (or
  // this one has a digest), which then stays as it is.
  bool setPlayDigest(const std::string& id, const std::string& playDigest);
  std::optional<std::string> recording(const std::string& id);  // of a shown entry
  // The best `kBoardLength` shown entries of a list: by score, the earlier post first.
  std::vector<BoardEntry> board(BoardList list);
  // The entry's place in its list, 1 for the best; counted among the shown entries.
  std::int64_t place(const BoardEntry& entry);
  // How many times what the board shows has changed, from any server on the database.
  std::int64_t changes();
  // Hides or shows an entry again; false when there is none by that id.
  bool setHidden(const std::string& id, bool hidden);

  std::string describe() const { return database_->describe(); }

  static constexpr int kBoardLength = 100;

 private:
  class Lease;
  std::unique_ptr<SqlConnection> take();
  void giveBack(std::unique_ptr<SqlConnection> connection);

  std::unique_ptr<SqlDatabase> database_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// A name folded to what decides its owner.
std::string nameKey(const std::string& name);

}  // namespace glix::server
