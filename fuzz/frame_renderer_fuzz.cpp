// The terminal renderer must show every frame as it is on a model terminal, whatever the
// frames, their changes and where they stand: a renderer unsure of the ambiguous width on a
// terminal that draws those glyphs in one column and on one that draws them in two, and one
// told they take one column on such a terminal. The input's first byte picks the widths, the
// colour depth and the first placement; then come steps, each a byte whose low bits count the
// cells it changes (column, row, character, attribute: four bytes each) and whose top bit
// moves the screen to another placement, and the frame is drawn after every step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal/frame_renderer.h"

// The model reports what it cannot take as a fault of the renderer.
#define GLIX_TERMINAL_MODEL_FAULT(message) fault(message)
namespace {
[[noreturn]] void fault(const std::string& message) {
  std::fprintf(stderr, "the model terminal was sent what it cannot take: %s\n", message.c_str());
  std::abort();
}
}  // namespace
#include "tests/terminal_frame_check.h"

namespace {

using glix::AmbiguousWidth;
using glix::ScreenPlacement;

// Placements in a terminal of 30 rows by 100 columns, two and one columns a cell.
constexpr ScreenPlacement kPlacements[] = {{2, 0, 0}, {2, 2, 10}, {2, 5, 20}, {1, 0, 0},
                                           {1, 3, 7}, {1, 5, 60}, {2, 1, 19}, {1, 2, 59}};
constexpr int kRows = 30;
constexpr int kColumns = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  struct Widths {
    AmbiguousWidth renderer;
    bool terminalWide;
  };
  constexpr Widths kWidths[] = {{AmbiguousWidth::uncertain, false},
                                {AmbiguousWidth::uncertain, true},
                                {AmbiguousWidth::oneColumn, false}};
  const Widths widths = kWidths[data[0] % 3];
  const glix::ColourDepth depth =
      (data[0] & 4) != 0 ? glix::ColourDepth::sixteen : glix::ColourDepth::trueColour;
  ScreenPlacement placement = kPlacements[(data[0] >> 3) & 7];

  glix::Frame frame;
  for (int row = 0; row < glix::TextScreen::kRows; ++row) {
    for (int column = 0; column < 40; ++column) frame.set(column, row, {' ', 7});
  }
  glix::FrameRenderer renderer(depth, widths.renderer);
  glix::testing::TerminalModel terminal(kRows, kColumns, widths.terminalWide);
  std::string out;
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t step = data[at++];
    if ((step & 0x80) != 0) placement = kPlacements[(step >> 4) & 7];
    for (int count = step & 0x0F; count > 0 && at + 4 <= size; --count, at += 4) {
      frame.set(data[at] % 40, data[at + 1] % glix::TextScreen::kRows,
                {data[at + 2], data[at + 3]});
    }
    out.clear();
    renderer.render(frame, placement, out);
    terminal.feed(out);
    const auto faults =
        glix::testing::frameFaults(terminal, frame, placement, depth, widths.renderer, 1);
    if (!faults.empty()) {
      std::fprintf(stderr, "the terminal does not show the frame: %s\n", faults[0].c_str());
      std::abort();
    }
  }
  return 0;
}
