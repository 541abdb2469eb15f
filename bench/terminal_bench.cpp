// Bytes written to the terminal for one steady-state play tick (the old head repainted as
// body, the new head, and the tail cleared) and for a whole screen drawn afresh. Targets: at
// most 35 bytes a tick in 16 colours and 50 in 24-bit, a whole screen in at most 3 KB.
#include <benchmark/benchmark.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/machine/console.h"
#include "game/flow.h"
#include "platform/terminal/frame_renderer.h"
#include "tools/simulator.h"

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
      frame.set(column, row,
                wall && row >= 2 && row <= 23 ? glix::Cell{178, 65} : glix::Cell{' ', 7});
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

// The real game's screens as the terminal first gets them: the title and room 1 at the start
// of play, caught from the game running on a virtual console.
class ScreenCatcher final : public glix::HeadlessHost {
 public:
  explicit ScreenCatcher(std::string text) : text_(std::move(text)) {}
  void waitUntil(glix::TimeNs deadline, bool wakeOnKey) override {
    if (screen() != nullptr && glix::sim::screenText(*screen()).find(text_) != std::string::npos) {
      caught = glix::Frame(*screen());
      throw Caught{};
    }
    // Past the title and the prompts: the skill, then the keyboard.
    if (keyboard() != nullptr && !keyboard()->hasKey()) {
      type(typed_++ % 2 == 0 ? glix::KeyPress{glix::KeyKind::character, '1'}
                             : glix::KeyPress{glix::KeyKind::letter, 'k'});
    }
    glix::HeadlessHost::waitUntil(deadline, wakeOnKey);
  }
  struct Caught {};
  glix::Frame caught;

 private:
  std::string text_;
  int typed_ = 0;
};

glix::Frame gameScreenShowing(const std::string& text) {
  ScreenCatcher host(text);
  glix::Console console(host);
  glix::Game game(console);
  try {
    glix::runProgram(game);
  } catch (const ScreenCatcher::Caught&) {
    return host.caught;
  }
  throw std::runtime_error("the game never showed " + text);
}

void BM_TerminalBytesPerFullScreen(benchmark::State& state) {
  const auto depth = static_cast<glix::ColourDepth>(state.range(0));
  const glix::Frame frame = gameScreenShowing(state.range(1) == 0 ? "GLIX OF TOVAL" : "ROOM   1");
  const glix::ScreenPlacement placement{2, 0, 0};
  // Terminals set up for East Asian text may draw walls and blocks two columns wide; for them
  // the cell after each is placed afresh.
  const auto ambiguous =
      state.range(2) == 0 ? glix::AmbiguousWidth::oneColumn : glix::AmbiguousWidth::uncertain;
  glix::FrameRenderer renderer(depth, ambiguous);
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.invalidate();
    out.clear();
    renderer.render(frame, placement, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TerminalBytesPerFullScreen)
    ->ArgsProduct({{static_cast<int>(glix::ColourDepth::trueColour),
                    static_cast<int>(glix::ColourDepth::sixteen)},
                   {0, 1},
                   {0, 1}})
    ->ArgNames({"depth", "room", "eastAsian"});

}  // namespace
