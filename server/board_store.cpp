/*
 * Keeps the board's players and games in an SQL database, through named statements and a pool of
 * connections. A method leases a connection for its own duration, and the lease returns it unless
 * an exception is passing. post() and setHidden() write within a transaction and raise the change
 * count in it when they alter the lists, so a reader of changes() can tell when a kept list is
 * stale. Rows turn into BoardEntry values in one place, readEntry.
 */
#include "server/board_store.h"

#include <cctype>
#include <chrono>

#include "server/schema.h"

namespace glix::server {

namespace {

// The statements, each with its columns in the order readEntry takes them.
#define GLIX_ENTRY_SELECT                                                                \
  "SELECT g.id, g.digest, p.name, g.score, g.room, g.skill, g.joystick, g.length_ms, "   \
  "g.ended, g.games, g.posted_us, g.hidden FROM games g JOIN players p ON p.name_key = " \
  "g.name_key "
const Statement kPlayer{"player", "SELECT key_digest FROM players WHERE name_key = $1"};
// RETURNING yields a row only when the insert took place, so an empty result means a conflict;
// post() tells the two cases apart by that.
const Statement kAddPlayer{"add_player",
                           "INSERT INTO players (name_key, name, key_digest, created_us) "
                           "VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING RETURNING name_key"};
const Statement kAddGame{
    "add_game",
    "INSERT INTO games (id, digest, name_key, score, room, skill, joystick, length_ms, ended, "
    "games, posted_us, hidden, recording, play_digest) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
    "$9, $10, $11, 0, $12, $13) ON CONFLICT DO NOTHING RETURNING id"};
const Statement kByDigest{"by_digest", GLIX_ENTRY_SELECT "WHERE g.digest = $1"};
const Statement kByPlay{"by_play", GLIX_ENTRY_SELECT "WHERE g.play_digest = $1"};
// Oldest first, so that a caller setting digests in this order leaves a shared play with the
// earlier post. Hidden games are included.
const Statement kWithoutPlay{"without_play",
                             "SELECT id, recording, hidden FROM games WHERE play_digest IS NULL "
                             "ORDER BY posted_us, id"};
// Only when no other game holds that play: the earlier post keeps it.
const Statement kSetPlay{
    "set_play",
    "UPDATE games SET play_digest = $2 WHERE id = $1 AND play_digest IS NULL "
    "AND NOT EXISTS (SELECT 1 FROM games WHERE play_digest = $2) RETURNING id"};
const Statement kById{"by_id", GLIX_ENTRY_SELECT "WHERE g.id = $1"};
const Statement kRecording{"recording", "SELECT recording FROM games WHERE id = $1 AND hidden = 0"};
const Statement kBoard{"board", GLIX_ENTRY_SELECT
                       "WHERE g.skill = $1 AND g.joystick = $2 AND g.hidden = 0 "
                       "ORDER BY g.score DESC, g.posted_us, g.id LIMIT 100"};
// Counts the games ahead in kBoard's order: higher score, then earlier post, then lower id. With
// scores 90, 80, 80 the later 80 has two ahead and place() makes it 3.
const Statement kPlace{"place",
                       "SELECT COUNT(*) FROM games WHERE skill = $1 AND joystick = $2 AND "
                       "hidden = 0 AND (score > $3 OR (score = $3 AND (posted_us < $4 OR "
                       "(posted_us = $4 AND id < $5))))"};
const Statement kSetHidden{"set_hidden", "UPDATE games SET hidden = $2 WHERE id = $1 RETURNING id"};
const Statement kChanges{"changes", "SELECT changes FROM board_changes"};
const Statement kChanged{"changed", "UPDATE board_changes SET changes = changes + 1"};
#undef GLIX_ENTRY_SELECT

std::int64_t nowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string text(const SqlText& value) { return value.value_or(""); }
std::int64_t integer(const SqlText& value) { return value ? std::stoll(*value) : 0; }

// The indexes follow GLIX_ENTRY_SELECT's columns and must change with them. The play digest is not
// among those, so facts.playDigest stays empty.
BoardEntry readEntry(const SqlRow& row) {
  BoardEntry entry;
  entry.id = text(row[0]);
  entry.digest = text(row[1]);
  entry.name = text(row[2]);
  entry.facts.score = row[3] ? std::stof(*row[3]) : 0;
  entry.facts.room = static_cast<float>(integer(row[4]));
  entry.facts.skill = static_cast<int>(integer(row[5]));
  entry.facts.joystick = integer(row[6]) != 0;
  entry.facts.lengthMs = integer(row[7]);
  entry.facts.ended = text(row[8]);
  entry.facts.games = static_cast<int>(integer(row[9]));
  entry.postedUs = integer(row[10]);
  entry.hidden = integer(row[11]) != 0;
  return entry;
}

std::optional<BoardEntry> firstEntry(const std::vector<SqlRow>& rows) {
  if (rows.empty()) return std::nullopt;
  return readEntry(rows[0]);
}

// Whole numbers as the database takes them: a score is a whole number held in a float.
std::string whole(float value) { return std::to_string(static_cast<std::int64_t>(value)); }

}  // namespace

// Names that differ only in case share a key, so "Worm" and "WORM" are one player. tolower needs
// the unsigned cast, since a negative char is outside its range.
std::string nameKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// A connection of the pool for one call; a connection that failed is dropped, not reused.
class BoardStore::Lease {
 public:
  explicit Lease(BoardStore& store) : store_(store), connection_(store.take()) {}
  ~Lease() {
    // During unwinding the connection is destroyed with the lease instead. On a normal way out a
    // transaction must be closed by then, as a later caller may get the same connection.
    if (std::uncaught_exceptions() == 0) store_.giveBack(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  SqlConnection& operator*() { return *connection_; }
  SqlConnection* operator->() { return connection_.get(); }

 private:
  BoardStore& store_;
  std::unique_ptr<SqlConnection> connection_;
};

BoardStore::BoardStore(std::unique_ptr<SqlDatabase> database) : database_(std::move(database)) {
  auto connection = database_->connect();
  migrate(*connection);
  giveBack(std::move(connection));
}

BoardStore::~BoardStore() = default;

// Connects outside the lock, so a slow connect does not hold up other threads. There is no upper
// limit here: the pool grows to as many connections as were in use at once.
std::unique_ptr<SqlConnection> BoardStore::take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  return database_->connect();
}

void BoardStore::giveBack(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

// Looks up the name, adds the game and reads it back in one write transaction, which ends in
// COMMIT only if a game was added. Returns nameTaken when the name has an owner and the claim's
// key digest is not that owner's.
PostResult BoardStore::post(const BoardEntry& entry, const std::string& recording,
                            const NameClaim& claim) {
  Lease connection(*this);
  const SqlText key = nameKey(claim.name);
  connection->beginWrite();
  try {
    PostResult result;
    auto owner = connection->run(kPlayer, std::span(&key, 1));
    if (owner.empty()) {
      const SqlText player[] = {key, claim.name, claim.newKeyDigest, std::to_string(nowUs())};
      result.newName = !connection->run(kAddPlayer, player).empty();
      // Another server may have taken the name since the look: then it is that one's.
      if (!result.newName) owner = connection->run(kPlayer, std::span(&key, 1));
    }
    // The owner rows may still be empty after a conflicting insert, so that is tested before
    // owner[0].
    if (!result.newName && (!claim.keyDigest || owner.empty() || owner[0][0] != *claim.keyDigest)) {
      connection->execute("ROLLBACK");
      result.outcome = PostOutcome::nameTaken;
      return result;
    }
    const ProvenFacts& facts = entry.facts;
    // The order is that of kAddGame's parameters. The post time is taken here; entry.postedUs is
    // not used.
    const SqlText game[] = {entry.id,
                            entry.digest,
                            key,
                            whole(facts.score),
                            whole(facts.room),
                            std::to_string(facts.skill),
                            facts.joystick ? "1" : "0",
                            std::to_string(facts.lengthMs),
                            facts.ended,
                            std::to_string(facts.games),
                            std::to_string(nowUs()),
                            recording,
                            facts.playDigest};
    const bool added = !connection->run(kAddGame, game).empty();
    if (added) connection->run(kChanged, {});
    // Not added: the same play is on the board already, maybe from another text of it.
    const SqlText play = facts.playDigest;
    const SqlText digest = entry.digest;
    // By play first, since the text may differ; a game stored without a play digest is found by
    // its text's digest.
    auto stored = firstEntry(connection->run(kByPlay, std::span(&play, 1)));
    if (!stored) stored = firstEntry(connection->run(kByDigest, std::span(&digest, 1)));
    if (!stored) throw StoreError("a game just posted cannot be read back");
    // A duplicate under a new name keeps the name it was first posted under; the new name is
    // not taken by a post that added nothing.
    connection->execute(added ? "COMMIT" : "ROLLBACK");
    // The rollback also undid the new player row, so the key made for it must not be handed out.
    if (!added) result.newName = false;
    result.outcome = added ? PostOutcome::added : PostOutcome::duplicate;
    result.entry = std::move(*stored);
    return result;
  } catch (...) {
    // A rollback that fails too must not hide the exception that led here.
    try {
      connection->execute("ROLLBACK");
    } catch (const StoreError&) {
    }
    throw;
  }
}

// Gives the digest of the owner's key, not a name. It is only a first look, as post() checks again
// in its transaction.
std::optional<std::string> BoardStore::ownerOf(const std::string& name) {
  Lease connection(*this);
  const SqlText key = nameKey(name);
  const auto rows = connection->run(kPlayer, std::span(&key, 1));
  if (rows.empty()) return std::nullopt;
  return text(rows[0][0]);
}

// Hidden games are returned as well; the caller must look at the hidden flag.
std::optional<BoardEntry> BoardStore::byDigest(const std::string& digest) {
  Lease connection(*this);
  const SqlText value = digest;
  return firstEntry(connection->run(kByDigest, std::span(&value, 1)));
}

std::vector<BoardStore::StoredGame> BoardStore::gamesWithoutPlayDigest() {
  Lease connection(*this);
  std::vector<StoredGame> games;
  for (const SqlRow& row : connection->run(kWithoutPlay, {})) {
    games.push_back({text(row[0]), text(row[1]), integer(row[2]) != 0});
  }
  return games;
}

// False when the id is unknown, the game has a play digest already, or another game holds this
// one. The change count stays, as the lists' entries do not carry the digest.
bool BoardStore::setPlayDigest(const std::string& id, const std::string& playDigest) {
  Lease connection(*this);
  const SqlText values[] = {id, playDigest};
  return !connection->run(kSetPlay, values).empty();
}

std::optional<BoardEntry> BoardStore::byPlayDigest(const std::string& playDigest) {
  Lease connection(*this);
  const SqlText value = playDigest;
  return firstEntry(connection->run(kByPlay, std::span(&value, 1)));
}

std::optional<BoardEntry> BoardStore::byId(const std::string& id) {
  Lease connection(*this);
  const SqlText value = id;
  return firstEntry(connection->run(kById, std::span(&value, 1)));
}

std::optional<std::string> BoardStore::recording(const std::string& id) {
  Lease connection(*this);
  const SqlText value = id;
  const auto rows = connection->run(kRecording, std::span(&value, 1));
  if (rows.empty()) return std::nullopt;
  return text(rows[0][0]);
}

std::vector<BoardEntry> BoardStore::board(BoardList list) {
  Lease connection(*this);
  const SqlText values[] = {std::to_string(list.skill), list.joystick ? "1" : "0"};
  std::vector<BoardEntry> entries;
  for (const SqlRow& row : connection->run(kBoard, values)) entries.push_back(readEntry(row));
  return entries;
}

// The entry must carry the stored time and id, as they break ties; it does not count itself, hence
// the 1 added.
std::int64_t BoardStore::place(const BoardEntry& entry) {
  Lease connection(*this);
  const SqlText values[] = {std::to_string(entry.facts.skill), entry.facts.joystick ? "1" : "0",
                            whole(entry.facts.score), std::to_string(entry.postedUs), entry.id};
  const auto rows = connection->run(kPlace, values);
  return (rows.empty() ? 0 : integer(rows[0][0])) + 1;
}

bool BoardStore::setHidden(const std::string& id, bool hidden) {
  Lease connection(*this);
  const SqlText values[] = {id, hidden ? "1" : "0"};
  connection->beginWrite();
  try {
    const bool found = !connection->run(kSetHidden, values).empty();
    // Setting the value it already has also counts as a change, since the update still returns the
    // row; an unknown id does not.
    if (found) connection->run(kChanged, {});
    connection->execute("COMMIT");
    return found;
  } catch (...) {
    try {
      connection->execute("ROLLBACK");
    } catch (const StoreError&) {
    }
    throw;
  }
}

std::int64_t BoardStore::changes() {
  Lease connection(*this);
  const auto rows = connection->run(kChanges, {});
  return rows.empty() ? 0 : integer(rows[0][0]);
}

}  // namespace glix::server
