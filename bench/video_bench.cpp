// How fast a whole game becomes a video: a game through all eleven rooms, played by a worm
// that finds its way to each mushroom and exit, is recorded, then replayed into an MP4 file
// at scale 2. Reported as a multiple of real time: the game's seconds per second of export.
// On two cores: taskset -c 0,1 build/test/bench/glix_bench --benchmark_filter=VideoExport
#include <benchmark/benchmark.h>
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

void BM_VideoExportWholeGame(benchmark::State& state) {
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
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    glix::HeadlessHost host;
    glix::HostVideo video(host, {folder / "game.mp4", glix::VideoFormat::mp4, 2, 50, true}, font);
    glix::Console console(host);
    glix::ReplayInput replay(recording, host);
    console.replayFrom(&replay);
    glix::Game game(console);
    glix::runProgram(game);
    video.finish();
    exportSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    gameSeconds += static_cast<double>(host.now()) / 1e9;
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["room_reached"] = room;
  state.counters["mp4_MB"] =
      static_cast<double>(std::filesystem::file_size(folder / "game.mp4")) / 1e6;
  // The aim: at least 20 times real time on two cores.
  state.counters["x_real_time"] = gameSeconds / exportSeconds;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_VideoExportWholeGame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
