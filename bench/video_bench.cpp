// How fast a whole game becomes a video: a game through all eleven rooms, played by a worm
// that finds its way to each mushroom and exit, is recorded, then replayed into an MP4, a
// WebM and a GIF file at scale 2. Reported as a multiple of real time: the game's seconds per
// second of export, with the file's size.
// On two cores: taskset -c 0,1 build/test/bench/glix_bench --benchmark_filter=VideoExport
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/machine/console.h"
#include "console/recording/replay.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/shown_characters.h"
#include "platform/picture/game_font.h"
#include "platform/video/host_video.h"
#include "whole_game.h"

namespace {

// The CPU time of the whole process, every encoder thread included.
double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Kind {
  glix::VideoFormat format;
  const char* name;
};
constexpr Kind kKinds[] = {
    {glix::VideoFormat::mp4, "game.mp4"},
    {glix::VideoFormat::webm, "game.webm"},
    {glix::VideoFormat::gif, "game.gif"},
};

void BM_VideoExportWholeGame(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  state.SetLabel(kind.name);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glix-video-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  int room = 0;
  const glix::Recording recording = glix::bench::recordWholeGame(folder / "game.rec", room);
  std::string notice;
  const glix::PsfFont font =
      glix::loadGameFont(glix::kDefaultFontPath, glix::gameCharacters(), notice);
  double gameSeconds = 0;
  double exportSeconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = processCpuSeconds();
    glix::HeadlessHost host;
    glix::HostVideo video(host, {folder / kind.name, kind.format, 2, 50, true}, font);
    glix::Console console(host);
    glix::ReplayInput replay(recording, host);
    console.replayFrom(&replay);
    glix::Game game(console);
    glix::runProgram(game);
    video.finish();
    exportSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cpuSeconds += processCpuSeconds() - cpuStarted;
    gameSeconds += static_cast<double>(host.now()) / 1e9;
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["room_reached"] = room;
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(folder / kind.name)) / 1e6;
  // The aims on two cores: MP4 and WebM 50 times real time, GIF 100 times.
  state.counters["x_real_time"] = gameSeconds / exportSeconds;
  // What the export costs whatever else the machine runs: CPU seconds of all its threads.
  state.counters["cpu_s"] = cpuSeconds / static_cast<double>(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_VideoExportWholeGame)
    ->DenseRange(0, static_cast<int>(std::size(kKinds)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
