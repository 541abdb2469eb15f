// Bytes written to the terminal for one steady-state play tick: the old head repainted as
// body, the new head, and the tail cleared. The target is at most 100 bytes in 24-bit colour.
#include <benchmark/benchmark.h>

#include <deque>
#include <utility>
#include <vector>

#include "platform/terminal/frame_renderer.h"

namespace {

using Position = std::pair<int, int>;  // column, row

constexpr std::uint8_t kHead = 1;
constexpr std::uint8_t kBody = 15;
constexpr std::uint8_t kHeadAttribute = 12;
constexpr std::uint8_t kBodyAttribute = 10;

// Room 1 as play leaves it: status rows, the walled frame, a mushroom and a blank floor.
glix::Frame roomFrame() {
  glix::Frame frame;
  for (int row = 0; row < glix::TextScreen::kRows; ++row) {
    for (int column = 0; column < 40; ++column) {
      const bool wall = row == 2 || row == 23 || column == 0 || column == 39;
      frame.set(column, row, wall && row >= 2 && row <= 23 ? glix::Cell{178, 65} : glix::Cell{' ', 7});
    }
  }
  const char status[] = "SCORE  0                      ROOM   1 ";
  for (int column = 0; column < 39; ++column) {
    frame.set(column, 0, {static_cast<std::uint8_t>(status[column]), 14});
  }
  for (int column = 0; column < 40; ++column) frame.set(column, 24, {219, kBodyAttribute});
  frame.set(20, 10, {6, 5});
  return frame;
}

// A round trip inside the frame, turning at each corner, so that ticks go along rows and
// along columns.
std::vector<Position> loop() {
  std::vector<Position> path;
  for (int column = 5; column < 34; ++column) path.emplace_back(column, 6);
  for (int row = 6; row < 20; ++row) path.emplace_back(34, row);
  for (int column = 34; column > 5; --column) path.emplace_back(column, 20);
  for (int row = 20; row > 6; --row) path.emplace_back(5, row);
  return path;
}

void BM_TerminalBytesPerPlayTick(benchmark::State& state) {
  const auto depth = static_cast<glix::ColourDepth>(state.range(0));
  const std::vector<Position> path = loop();
  glix::Frame frame = roomFrame();
  std::deque<Position> worm;
  std::size_t step = 0;
  for (; step < 5; ++step) {
    worm.push_back(path[step]);
    frame.set(path[step].first, path[step].second, {kBody, kBodyAttribute});
  }
  glix::FrameRenderer renderer(depth);
  std::string out;
  const glix::ScreenPlacement placement{2, 0, 0};
  renderer.render(frame, placement, out);

  std::size_t bytes = 0;
  for (auto _ : state) {
    const Position head = path[step++ % path.size()];
    frame.set(worm.back().first, worm.back().second, {kBody, kBodyAttribute});
    frame.set(head.first, head.second, {kHead, kHeadAttribute});
    worm.push_back(head);
    // Clearing the tail writes only its character; the cell keeps the body's attribute.
    frame.set(worm.front().first, worm.front().second, {' ', kBodyAttribute});
    worm.pop_front();
    out.clear();
    renderer.render(frame, placement, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_tick"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerminalBytesPerPlayTick)
    ->Arg(static_cast<int>(glix::ColourDepth::trueColour))
    ->Arg(static_cast<int>(glix::ColourDepth::sixteen))
    ->ArgNames({"depth"});

}  // namespace
