// What the speaker's audio callback costs: CPU time for each second of sound it makes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound_options.h"
#include "platform/audio/tone_renderer.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_session.h"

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

// Wake-ups of all the program's threads so far: the context switches the kernel counts.
double threadWakeUps() {
  double total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:")) {
        total += std::stod(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

glix::TimeNs steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The speaker at a prompt: a tone sounds, then nothing. Wake-ups a second over all threads
// while the device is still open after the tone, and once it sleeps. SDL's disk driver
// stands in for a sound card (SDL_AUDIODRIVER chooses another); the game thread here only
// sleeps, so what is counted is the speaker's.
void BM_SpeakerWakeUpsAtAPrompt(benchmark::State& state) {
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  glix::SdlSession session(glix::SoundOptions{}, &steadyNow);
  glix::SdlAudioSink* speaker = session.speaker();
  if (speaker == nullptr) {
    state.SkipWithError("no audio device could be opened");
    return;
  }
  const auto perSecond = [](double wakeUps, std::chrono::steady_clock::duration over) {
    return wakeUps / std::chrono::duration<double>(over).count();
  };
  double awake = 0;
  double asleep = 0;
  for (auto _ : state) {
    speaker->play(glix::ScheduledTone{2386, 16, steadyNow()});
    const auto awakeFrom = std::chrono::steady_clock::now();
    const double atTone = threadWakeUps();
    std::this_thread::sleep_for(glix::SdlAudioSink::kStayAwake / 2);
    awake = perSecond(threadWakeUps() - atTone, std::chrono::steady_clock::now() - awakeFrom);
    while (speaker->awake()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto asleepFrom = std::chrono::steady_clock::now();
    const double atSleep = threadWakeUps();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    asleep = perSecond(threadWakeUps() - atSleep, std::chrono::steady_clock::now() - asleepFrom);
  }
  state.counters["wakeups_per_s_open"] = awake;
  state.counters["wakeups_per_s_asleep"] = asleep;
  state.counters["device_opened"] = speaker->wakeUps();
}
BENCHMARK(BM_SpeakerWakeUpsAtAPrompt)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
