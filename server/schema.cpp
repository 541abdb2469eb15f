/*
 * Holds the SQL of every schema step and applies those a database lacks. migrate works in one
 * write transaction: it takes the migration lock, makes sure the version table exists, reads the
 * version reached, then runs each later step and records its number. A failed step undoes the
 * whole run and its error is passed on.
 */
#include "server/schema.h"

#include <string>

namespace glix::server {

namespace {

// Versions must rise down the table: migrate runs the steps in this order and takes the last one's
// number as the newest.
constexpr Migration kMigrations[] = {
    {1, R"sql(
-- Who may post under a name: its first poster, who holds the key whose digest is kept.
CREATE TABLE players (
  name_key TEXT PRIMARY KEY,  -- the name in lower case: 'Ann' and 'ann' are one name
  name TEXT NOT NULL,         -- as it was first posted
  key_digest TEXT NOT NULL,   -- SHA-256 of the key, in hex; the key itself is never kept
  created_us BIGINT NOT NULL
);
-- Every game posted, proven by playing its recording through.
CREATE TABLE games (
  id TEXT PRIMARY KEY,           -- the first 16 hex digits of the digest
  digest TEXT NOT NULL UNIQUE,   -- SHA-256 of the recording's text: one entry per recording
  name_key TEXT NOT NULL REFERENCES players (name_key),
  score REAL NOT NULL,
  room INTEGER NOT NULL,         -- 12 is home
  skill INTEGER NOT NULL,        -- 1 easy, 2 difficult
  joystick INTEGER NOT NULL,     -- 1 by the joystick, 0 by the keyboard
  length_ms BIGINT NOT NULL,     -- the recorded program run's length
  ended TEXT NOT NULL,           -- how the program run ended: quit, closed, signal...
  games INTEGER NOT NULL,        -- games in the recording; the entry is its best
  posted_us BIGINT NOT NULL,     -- microseconds since 1970, UTC
  hidden INTEGER NOT NULL DEFAULT 0,  -- 1 once the operator hid it
  recording TEXT NOT NULL
);
CREATE INDEX games_by_rank ON games (skill, joystick, hidden, score DESC, posted_us, id);
)sql"},
    {2, R"sql(
-- Counts every change to what the board shows (a game added, hidden or shown again), so that
-- a server may keep the lists it answered with until the count moves.
CREATE TABLE board_changes (changes BIGINT NOT NULL);
INSERT INTO board_changes (changes) VALUES (0);
)sql"},
    {3, R"sql(
-- What identifies a game's play, whatever its recording's text looks like (the fingerprint
-- of the worm's every step, in hex): one entry per play, so that a copy of a game with its
-- text changed is not a new entry. Games posted before this have none until a server fills
-- it in as it starts.
ALTER TABLE games ADD COLUMN play_digest TEXT;
CREATE UNIQUE INDEX games_by_play ON games (play_digest);
)sql"},
};

const Statement kCreateVersion{
    "schema_create", "CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)"};
// Each step adds a row of its own and replaces none, hence the MAX.
const Statement kReadVersion{"schema_read", "SELECT MAX(version) FROM board_schema"};
const Statement kWriteVersion{"schema_write", "INSERT INTO board_schema (version) VALUES ($1)"};

}  // namespace

std::span<const Migration> migrations() { return kMigrations; }

void migrate(SqlConnection& connection) {
  // Stays outside the try: when no transaction could begin, there is none to roll back.
  connection.beginWrite();
  try {
    connection.lockForMigration();
    connection.execute(kCreateVersion.sql);
    // Read only once the lock is held: a process that waited for another finds that one's steps
    // recorded here and repeats none.
    const auto rows = connection.run(kReadVersion, {});
    // MAX over an empty table still gives one row, holding NULL, which counts as version 0. A new
    // database thus takes steps 1, 2 and 3, and one at version 2 takes only step 3.
    const int at = rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
    const int last = kMigrations[std::size(kMigrations) - 1].version;
    if (at > last) {
      throw StoreError("the database is at version " + std::to_string(at) +
                       " of the board's schema, newer than this glix-server's " +
                       std::to_string(last));
    }
    for (const Migration& step : kMigrations) {
      if (step.version <= at) continue;
      connection.execute(step.sql);
      const SqlText version = std::to_string(step.version);
      connection.run(kWriteVersion, std::span(&version, 1));
    }
    connection.execute("COMMIT");
  } catch (...) {
    // PostgreSQL's connection has already rolled back after a failed statement, but SQLite's has
    // not, nor has either when the version was too new. An error here is swallowed so that the
    // first one is what the caller sees.
    try {
      connection.execute("ROLLBACK");
    } catch (const StoreError&) {
      // Nothing was begun, or the connection is gone: either way nothing was written.
    }
    throw;
  }
}

}  // namespace glix::server
