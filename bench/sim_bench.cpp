// How much faster than real time the simulator plays: virtual seconds of play per real second.
#include <benchmark/benchmark.h>

#include "game/flow.h"
#include "tools/auto_player.h"

namespace {

void BM_SimulatedPlay(benchmark::State& state) {
  glix::sim::AutoPlayer player;
  glix::Console console(player);
  glix::Game game(console, &player);
  glix::Phase phase = glix::Phase::startProgram;
  const glix::TimeNs start = player.now();
  long phases = 0;
  for (auto _ : state) {
    phase = glix::runPhase(game, phase);
    ++phases;
  }
  const double virtualSeconds = static_cast<double>(player.now() - start) / 1e9;
  // Reported per real second of the whole run: the target is at least 1000.
  state.counters["virtual_s_per_s"] =
      benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
  state.counters["moves_per_s"] =
      benchmark::Counter(static_cast<double>(player.moves), benchmark::Counter::kIsRate);
  state.counters["phases"] = static_cast<double>(phases);
}
BENCHMARK(BM_SimulatedPlay)->MinTime(1.0);

}  // namespace
