// How many recordings of a whole eleven-room game the board proves a second on one core: the
// server's own check (read, play through on the virtual clock, pick the best finished game).
#include <benchmark/benchmark.h>

#include "board_recordings.h"
#include "server/verification.h"

namespace {

void BM_ProveAWholeGame(benchmark::State& state) {
  const std::string text = glix::board_testing::boardRecording("whole");
  const glix::server::VerificationLimits limits;
  for (auto _ : state) {
    auto verdict = glix::server::verifyRecording(text, limits);
    benchmark::DoNotOptimize(verdict);
    if (!std::holds_alternative<glix::server::ProvenFacts>(verdict)) {
      state.SkipWithError("the whole game was refused");
      return;
    }
  }
  state.counters["proofs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProveAWholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
