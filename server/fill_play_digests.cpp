/*
 * Walks the games that lack a play digest, verifies each recording again and stores the digest
 * that proves. A recording that is refused, or a store error while setting the digest, is noted
 * and skipped, so the games after it still get their turn.
 */
#include "server/fill_play_digests.h"

#include <variant>

namespace glix::server {

int fillPlayDigests(BoardStore& store, const VerificationLimits& limits, std::ostream& notes) {
  int filled = 0;
  for (const BoardStore::StoredGame& game : store.gamesWithoutPlayDigest()) {
    const std::string& id = game.id;
    const auto verdict = verifyRecording(game.recording, limits);
    if (const auto* refusal = std::get_if<Refusal>(&verdict)) {
      notes << "glix-server: game " << id << " no longer proves (" << refusal->message << ")\n";
      continue;
    }
    const std::string& play = std::get<ProvenFacts>(verdict).playDigest;
    bool given = false;
    try {
      given = store.setPlayDigest(id, play);
    } catch (const StoreError& error) {
      // Another server starting at once gave the same play to another game first.
      notes << "glix-server: game " << id << " keeps no play for now (" << error.what() << ")\n";
      continue;
    }
    if (given) {
      ++filled;
      continue;
    }
    if (game.hidden) continue;  // the operator has seen to it
    // Not given means that another game holds the play or this one has got a digest meanwhile; the
    // lookup finds the holder to name in the note.
    const auto earlier = store.byPlayDigest(play);
    notes << "glix-server: game " << id << " is the same play as game "
          << (earlier ? earlier->id : std::string("(unknown)"))
          << ", posted earlier; glix-server --hide " << id << " takes it off the board\n";
  }
  return filled;
}

}  // namespace glix::server
