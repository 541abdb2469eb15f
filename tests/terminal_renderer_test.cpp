#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/screen_placement.h"

namespace glix::testing {
namespace {

constexpr ScreenPlacement kWide{2, 0, 0};

// A 40-column frame of blanks in light grey on black, as the game's screen starts.
Frame blankFrame() {
  Frame frame;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < 40; ++column) frame.set(column, row, {' ', 7});
  }
  return frame;
}

// A renderer that has already drawn `shown`, so that the next render shows only changes.
struct RendererShowing {
  RendererShowing(const Frame& shown, ColourDepth depth = ColourDepth::trueColour,
                  ScreenPlacement placement = kWide)
      : renderer(depth) {
    std::string ignored;
    renderer.render(shown, placement, ignored);
  }
  std::string render(const Frame& next, ScreenPlacement placement = kWide) {
    std::string out;
    renderer.render(next, placement, out);
    return out;
  }
  FrameRenderer renderer;
};

std::size_t positioningCount(const std::string& bytes) {
  static const std::regex kPositioning("\x1b\\[[0-9]+(;[0-9]+H|G)");
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), kPositioning),
                    std::sregex_iterator()));
}

TEST(ScreenPlacement, CentresTheScreenOrSaysItDoesNotFit) {
  struct Case {
    TerminalSize terminal;
    std::optional<ScreenPlacement> placement;
  };
  const Case cases[] = {
      {{25, 80}, ScreenPlacement{2, 0, 0}},  {{30, 100}, ScreenPlacement{2, 2, 10}},
      {{26, 81}, ScreenPlacement{2, 0, 0}},  {{25, 79}, ScreenPlacement{1, 0, 19}},
      {{25, 40}, ScreenPlacement{1, 0, 0}},  {{28, 45}, ScreenPlacement{1, 1, 2}},
      {{25, 39}, std::nullopt},              {{24, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeScreen(c.terminal, 40, 25), c.placement)
        << c.terminal.columns << "x" << c.terminal.rows;
  }
}

TEST(FrameRenderer, TheFirstFrameClearsAndPlacesEveryCell) {
  FrameRenderer renderer(ColourDepth::trueColour);
  std::string out;
  renderer.render(blankFrame(), ScreenPlacement{2, 2, 10}, out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(positioningCount(out), 1000u);
  // The first cell at row 3, column 11 of the terminal, black made real black.
  EXPECT_NE(out.find("\x1b[3;11H\x1b[48;2;0;0;0m  \x1b[13G  "), std::string::npos);
}

TEST(FrameRenderer, WritesOnlyTheCellsThatChanged) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown);
  EXPECT_EQ(terminal.render(shown), "");

  Frame next = shown;
  next.set(3, 2, {1, 12});   // a head in light red
  next.set(5, 2, {15, 12});  // a body cell in the same colour: no new colour sequence
  next.set(0, 4, {15, 9});
  EXPECT_EQ(terminal.render(next),
            "\x1b[3;7H\x1b[38;2;255;85;85m\u263a "
            "\x1b[11G\u263c "
            "\x1b[5;1H\x1b[38;2;85;85;255m\u263c ");
}

TEST(FrameRenderer, BlanksShowOnlyTheirBackground) {
  Frame shown = blankFrame();
  shown.set(7, 9, {15, 10});
  RendererShowing terminal(shown);
  Frame next = shown;
  next.set(1, 1, {' ', 14});  // a new foreground on a blank shows nothing new
  next.set(2, 1, {0, 7});     // code 0 is a blank too
  next.set(7, 9, {' ', 10});  // the tail cleared: only the character changed
  EXPECT_EQ(terminal.render(next), "\x1b[10;15H  ");
  next.set(1, 1, {' ', 0x1E});  // a blue background does show
  EXPECT_EQ(terminal.render(next), "\x1b[2;3H\x1b[48;2;0;0;170m  ");
}

TEST(FrameRenderer, BlocksFillBothColumnsOfTheirCell) {
  const Frame shown = blankFrame();
  Frame next = shown;
  next.set(0, 24, {219, 9});
  next.set(1, 24, {178, 65});
  next.set(2, 24, {'A', 7});
  // The full frame before ended on the last row, so the column alone places the first cell.
  RendererShowing wide(shown);
  EXPECT_EQ(wide.render(next),
            "\x1b[1G\x1b[38;2;85;85;255m\u2588\u2588"
            "\x1b[3G\x1b[38;2;0;0;170;48;2;170;0;0m\u2593\u2593"
            "\x1b[5G\x1b[38;2;170;170;170;48;2;0;0;0mA ");
  RendererShowing narrow(shown, ColourDepth::trueColour, ScreenPlacement{1, 0, 0});
  EXPECT_EQ(narrow.render(next, ScreenPlacement{1, 0, 0}),
            "\x1b[1G\x1b[38;2;85;85;255m\u2588"
            "\x1b[2G\x1b[38;2;0;0;170;48;2;170;0;0m\u2593"
            "\x1b[3G\x1b[38;2;170;170;170;48;2;0;0;0mA");
}

TEST(FrameRenderer, SixteenColoursUseTheAnsiNumbers) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown, ColourDepth::sixteen);
  Frame next = shown;
  next.set(0, 0, {'S', 14});    // yellow: bright ANSI 3
  next.set(1, 0, {'x', 6});     // brown: ANSI 3
  next.set(2, 0, {'y', 0x1C});  // light red on blue
  next.set(3, 0, {'z', 0x81});  // blue; blink is not shown
  EXPECT_EQ(terminal.render(next),
            "\x1b[1;1H\x1b[93mS \x1b[3G\x1b[33mx \x1b[5G\x1b[91;44my \x1b[7G\x1b[34;40mz ");
}

TEST(FrameRenderer, AMovedOrUnknownScreenIsDrawnWhole) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown);
  EXPECT_EQ(positioningCount(terminal.render(shown, ScreenPlacement{2, 1, 0})), 1000u);
  terminal.renderer.invalidate();
  const std::string redrawn = terminal.render(shown, ScreenPlacement{2, 1, 0});
  EXPECT_EQ(redrawn.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(positioningCount(redrawn), 1000u);
}

TEST(FrameRenderer, TooSmallShowsTheMessageOnceThenTheScreenWhole) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown);
  std::string message;
  terminal.renderer.renderTooSmall({20, 30}, shown, message);
  EXPECT_EQ(message,
            "\x1b[0m\x1b[2J\x1b[1;1HTerminal too small.\x1b[2;1HGLIX needs 40x25,"
            "\x1b[3;1H80x25 is best;\x1b[4;1Hthis one is 30x20.");
  std::string again;
  terminal.renderer.renderTooSmall({20, 30}, shown, again);
  EXPECT_EQ(again, "");
  std::string cut;
  terminal.renderer.renderTooSmall({2, 10}, shown, cut);
  EXPECT_EQ(cut, "\x1b[0m\x1b[2J\x1b[1;1HTerminal t\x1b[2;1HGLIX needs");
  EXPECT_EQ(positioningCount(terminal.render(shown)), 1000u);
}

}  // namespace
}  // namespace glix::testing
