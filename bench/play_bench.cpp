// The play tick's own work: key read, steering, the cell writes and reads, the body strings
// and the step tone, without the wait counts (set to no time) and without waiting for the
// tone queue (the clock moves on so that it never fills). Also counts allocations per tick.
#include <benchmark/benchmark.h>

#include "console/host_loop/headless_host.h"
#include "game/flow.h"
#include "game/play_tick.h"
#include "game/rooms.h"
#include "tools/allocation_counter.h"

namespace {

class BenchHost final : public glix::HeadlessHost {
 public:
  glix::AudioSink& audio() override { return silent_; }
  // Lets the tone queue play out between ticks.
  void pass(glix::TimeNs ns) { backend().moveTo(now() + ns); }

 private:
  glix::SilentSink silent_;
};

// A worm of `targetLength` cells crossing room 1 row by row, left to right: at the right
// end of a row its head is put back at the left end of the next one.
void BM_PlayTick(benchmark::State& state) {
  BenchHost host;
  glix::Console console(host);
  console.timing().setWaitCountNs(0);
  glix::Game game(console);
  glix::startProgram(game);
  glix::GameState& s = game.state;
  s.mushroomGlyph = 6;
  s.stepDelay = 35;
  s.controlMode = 2;
  s.bodyColor = 9;
  s.room = 1;
  s.mushroomsLeft = 0;
  s.targetLength = static_cast<float>(state.range(0));
  game.screen().clearScreen();
  glix::beginRoom(game);
  s.headX = 1;
  s.headY = 3;
  s.stepX = 1;
  s.stepY = 0;
  s.heading = glix::direction::right;
  s.lastHeading = glix::direction::right;
  const long allocationsBefore = glix::sim::allocationCount();
  long ticks = 0;
  for (auto _ : state) {
    if (s.headX == 37) {
      s.headX = 1;
      s.headY = s.headY == 22 ? 3 : s.headY + 1;
    }
    glix::Phase next = glix::playTick(game);
    if (next == glix::Phase::moveWorm) next = glix::moveWorm(game);
    if (next != glix::Phase::playTick) {
      state.SkipWithError("the worm met something");
      break;
    }
    host.pass(30 * glix::kNsPerMs);
    ++ticks;
  }
  state.counters["allocations_per_tick"] =
      static_cast<double>(glix::sim::allocationCount() - allocationsBefore) /
      static_cast<double>(ticks);
}
BENCHMARK(BM_PlayTick)->Arg(5)->Arg(240);

}  // namespace
