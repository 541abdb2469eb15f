// A play tick allocates nothing: the counter of every allocation of the test binary shows it.
#include "console/host_loop/headless_host.h"
#include "game/eating.h"
#include "game/flow.h"
#include "game/play_tick.h"
#include "gtest/gtest.h"
#include "tools/allocation_counter.h"

namespace glix::testing {
namespace {

// Tones go nowhere, so that only the game's own allocations count.
class SilentHost final : public HeadlessHost {
 public:
  AudioSink& audio() override { return silent_; }

 private:
  SilentSink silent_;
};

TEST(PlayAllocation, ATickAllocatesNothing) {
  SilentHost host;
  Console console(host);
  Game game(console);
  startProgram(game);
  GameState& s = game.state;
  s.mushroomGlyph = kNewGameMushroomGlyph;
  s.stepDelay = kNewGameStepDelay;
  s.minStepDelay = 30;
  s.lives = kNewGameLives;
  s.controlMode = controlBy::keyboard;
  s.bodyColor = kFirstBodyColor;
  s.targetLength = 240;
  int outcomes[3] = {};  // mushroom, exit, wall or body
  long ticks = 0;
  long allocated = 0;
  // Rooms 1 to 11 with a mushroom in the worm's way, then with open exits, the worm
  // turning left in every other room.
  for (int round = 0; round < 22; ++round) {
    s.room = static_cast<float>(1 + round % 11);
    s.mushroomsLeft = round < 11 ? 5 : 0;
    game.screen().clearScreen();
    Phase phase = Phase::enterRoom;
    while (phase != Phase::moveWorm) phase = runPhase(game, phase);
    if (s.mushroomsLeft > 0) {
      game.screen().pokeByte(2 * 19 + 80 * 16, 6);
      game.screen().pokeByte(2 * 19 + 80 * 16 + 1, 5);
    }
    for (int inRoom = 0;; ++inRoom) {
      if (round % 2 == 1 && inRoom == 4) console.keyboard().press({KeyKind::extended, scan::left});
      const long before = sim::allocationCount();
      phase = runPhase(game, phase);
      allocated += sim::allocationCount() - before;
      if (phase != Phase::moveWorm) ++ticks;
      if (phase == Phase::eatMushroom) {
        ++outcomes[0];
        phase = eatMushroom(game);
        continue;
      }
      if (phase == Phase::playTick || phase == Phase::moveWorm) continue;
      ++outcomes[phase == Phase::leaveRoom ? 1 : 2];
      break;
    }
  }
  EXPECT_EQ(allocated, 0) << "over " << ticks << " ticks";
  // The ticks met every kind of cell, so the status redraw ran too.
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[1], 0);
  EXPECT_GT(outcomes[2], 0);
  // The counter itself works.
  const long before = sim::allocationCount();
  auto* probe = new std::string(100, 'x');
  EXPECT_GT(sim::allocationCount(), before);
  delete probe;
}

}  // namespace
}  // namespace glix::testing
