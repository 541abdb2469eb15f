// What the speaker's audio callback costs: CPU time for each second of sound it makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/sound_options.h"
#include "platform/audio/tone_renderer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

// One second of sound per iteration, in callback-sized blocks, while the game keeps the
// queue fed with back-to-back tones of one fast-tick length class.
void renderOneSecond(benchmark::State& state, int hz, std::uint32_t fastTicks) {
  glix::ToneRenderer renderer(kRate, kBlock, glix::SoundOptions::kDefaultVolume);
  std::vector<float> block(kBlock);
  const auto divisor = static_cast<std::uint16_t>(glix::kTimerHz / hz);
  const glix::TimeNs blockNs = glix::TimeNs{kBlock} * 1'000'000'000 / kRate;
  glix::TimeNs clock = 0;
  glix::TimeNs nextStart = glix::kNsPerMs;
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      // Keep about 32 tones ahead, as the full queue does in play.
      while (nextStart < clock + 32 * glix::fastTicksToNs(fastTicks)) {
        renderer.play(glix::ScheduledTone{divisor, fastTicks, nextStart});
        nextStart += glix::fastTicksToNs(fastTicks);
      }
      renderer.render(block.data(), block.size(), clock);
      benchmark::DoNotOptimize(block.data());
      clock += blockNs;
    }
  }
  // The share of one core the callback takes is the time per iteration over one second.
  state.counters["audio_s"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AudioCallbackPlaySteps(benchmark::State& state) { renderOneSecond(state, 500, 16); }
void BM_AudioCallbackHighTones(benchmark::State& state) { renderOneSecond(state, 3000, 32); }
BENCHMARK(BM_AudioCallbackPlaySteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioCallbackHighTones)->Unit(benchmark::kMicrosecond);

void BM_AudioCallbackIdle(benchmark::State& state) {
  glix::ToneRenderer renderer(kRate, kBlock, glix::SoundOptions::kDefaultVolume);
  std::vector<float> block(kBlock);
  glix::TimeNs clock = 0;
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      renderer.render(block.data(), block.size(), clock);
      benchmark::DoNotOptimize(block.data());
      clock += glix::TimeNs{kBlock} * 1'000'000'000 / kRate;
    }
  }
  state.counters["audio_s"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AudioCallbackIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
