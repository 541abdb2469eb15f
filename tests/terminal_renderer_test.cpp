#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/machine/cp437.h"
#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/screen_placement.h"
#include "terminal_frame_check.h"
#include "terminal_model.h"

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
                  ScreenPlacement placement = kWide,
                  AmbiguousWidth ambiguous = AmbiguousWidth::uncertain)
      : renderer(depth, ambiguous) {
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

// A terminal just big enough for the screen at `placement`: the screen's last column is the
// terminal's last.
TerminalModel terminalFor(ScreenPlacement placement, bool ambiguousWide = false) {
  return TerminalModel(2 * placement.top + placement.rows,
                       placement.left + 40 * placement.columnsPerCell, ambiguousWide);
}

// Checks that the terminal shows `frame` at `placement` as a renderer taking the glyphs of
// ambiguous width as `ambiguous` must draw it.
void expectShows(const TerminalModel& terminal, const Frame& frame, ScreenPlacement placement,
                 ColourDepth depth, AmbiguousWidth ambiguous = AmbiguousWidth::oneColumn) {
  for (const std::string& fault : frameFaults(terminal, frame, placement, depth, ambiguous)) {
    ADD_FAILURE() << fault;
  }
}

// A frame of every kind of glyph the game shows, in many colours: text, smileys, walls,
// blocks, blanks of each kind, set by a fixed pseudo-random sequence.
class FrameMaker {
 public:
  Frame make() {
    Frame frame;
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < 40; ++column) frame.set(column, row, randomCell());
    }
    return frame;
  }
  // Changes some cells, the first and last column among them now and then.
  void change(Frame& frame) {
    const int count = 1 + next() % 12;
    for (int i = 0; i < count; ++i) {
      const int column = next() % 3 == 0 ? (next() % 2) * 39 : next() % 40;
      frame.set(column, next() % TextScreen::kRows, randomCell());
    }
  }

 private:
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  Cell randomCell() {
    static constexpr std::uint8_t kGlyphs[] = {' ', ' ', ' ', 'A', 'z', 1,   2,  15,
                                               6,   178, 219, 176, 0,   255, 205};
    return {kGlyphs[next() % 15], static_cast<std::uint8_t>(next() % 256)};
  }
  std::uint32_t state_ = 7;
};

TEST(ScreenPlacement, CentresTheScreenOrSaysItDoesNotFit) {
  struct Case {
    TerminalSize terminal;
    std::optional<ScreenPlacement> placement;
  };
  const Case cases[] = {
      {{25, 80}, ScreenPlacement{2, 0, 0}},
      {{30, 100}, ScreenPlacement{2, 2, 10}},
      {{26, 81}, ScreenPlacement{2, 0, 0}},
      {{25, 79}, ScreenPlacement{1, 0, 19}},
      {{25, 40}, ScreenPlacement{1, 0, 0}},
      {{28, 45}, ScreenPlacement{1, 1, 2}},
      // One row short: all but the colour bar, from the top.
      {{24, 80}, ScreenPlacement{2, 0, 0, 24}},
      {{24, 100}, ScreenPlacement{2, 0, 10, 24}},
      {{24, 40}, ScreenPlacement{1, 0, 0, 24}},
      {{25, 39}, std::nullopt},
      {{24, 39}, std::nullopt},
      {{23, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeScreen(c.terminal, 40, 25), c.placement)
        << c.terminal.columns << "x" << c.terminal.rows;
  }
}

TEST(CursorMoves, TakeTheShortestWayFromWhatIsKnown) {
  struct Case {
    CursorPosition from;
    CursorPosition to;
    const char* bytes;
  };
  const Case cases[] = {
      {{3, 8}, {3, 8}, ""},                 // already there
      {{3, 8}, {3, 9}, "\x1b[C"},           // a count of 1 is left out
      {{3, 8}, {3, 20}, "\x1b[12C"},        // along the row
      {{3, 8}, {3, 5}, "\x1b[3D"},          // back along the row
      {{3, -1}, {3, 0}, "\r"},              // column not known: carriage return
      {{3, -1}, {3, 30}, "\x1b[31G"},       //   or the column set
      {{3, 8}, {4, 8}, "\x1b[B"},           // the column kept
      {{13, 8}, {12, 9}, "\x1b[A\x1b[C"},   // up and on
      {{3, 8}, {1, 9}, "\x1b[2;10H"},       // as short as absolute: absolute
      {{3, 70}, {4, 0}, "\r\n"},            // the next line
      {{13, -1}, {15, 1}, "\r\n\n\x1b[C"},  // a few lines down, column not known
      {{3, 70}, {20, 40}, "\x1b[21;41H"},   // far: absolute
      {{-1, -1}, {0, 0}, "\x1b[H"},         // nothing known: absolute, 1s left out
      {{-1, 5}, {4, 0}, "\x1b[5H"},
      {{-1, -1}, {0, 9}, "\x1b[;10H"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendShortestMove(c.from, c.to, out);
    EXPECT_EQ(out, c.bytes) << c.from.row << "," << c.from.column << " to " << c.to.row << ","
                            << c.to.column;
  }
}

TEST(FrameRenderer, WholeFramesAndChangesShowOnTheTerminalAsTheFrame) {
  // The last two on a terminal one row short: a cell of the row left out written anywhere
  // would show on the terminal's last row.
  const ScreenPlacement placements[] = {{2, 0, 0}, {2, 3, 7},     {1, 0, 0},
                                        {1, 2, 5}, {2, 0, 0, 24}, {1, 0, 3, 24}};
  // A renderer that is not sure of the ambiguous width must be right on terminals of either
  // kind; one told that they take one column, on such a terminal.
  struct Widths {
    AmbiguousWidth renderer;
    bool terminalWide;
  };
  const Widths widths[] = {{AmbiguousWidth::uncertain, false},
                           {AmbiguousWidth::uncertain, true},
                           {AmbiguousWidth::oneColumn, false}};
  for (const Widths& width : widths) {
    for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::sixteen}) {
      for (const ScreenPlacement& placement : placements) {
        SCOPED_TRACE(::testing::Message()
                     << "placement " << placement.columnsPerCell << "," << placement.top << ","
                     << placement.left << " rows " << placement.rows << " depth "
                     << static_cast<int>(depth) << " ambiguous " << static_cast<int>(width.renderer)
                     << " wide " << width.terminalWide);
        FrameMaker maker;
        Frame frame = maker.make();
        TerminalModel terminal = terminalFor(placement, width.terminalWide);
        FrameRenderer renderer(depth, width.renderer);
        std::string out;
        renderer.render(frame, placement, out);
        EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
        terminal.feed(out);
        expectShows(terminal, frame, placement, depth, width.renderer);
        for (int step = 0; step < 200 && !::testing::Test::HasFailure(); ++step) {
          maker.change(frame);
          out.clear();
          renderer.render(frame, placement, out);
          terminal.feed(out);
          expectShows(terminal, frame, placement, depth, width.renderer);
        }
      }
    }
  }
}

TEST(FrameRenderer, AGlyphDrawnTwoColumnsWideLeavesTheNextCellAlone) {
  // A shade wall, a double box line and a spade, each before a letter, as an East Asian
  // terminal draws them and as any other does.
  Frame next;
  next.setWidth(40);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < 40; ++column) next.set(column, row, {' ', 7});
  }
  const std::uint8_t glyphs[] = {178, 205, 6};
  for (int i = 0; i < 3; ++i) {
    next.set(2 * i, 5, {glyphs[i], 0x41});
    next.set(2 * i + 1, 5, {static_cast<std::uint8_t>('A' + i), 7});
  }
  for (const ScreenPlacement placement : {ScreenPlacement{2, 0, 0}, ScreenPlacement{1, 0, 20}}) {
    for (const bool wide : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << placement.columnsPerCell << " columns a cell, wide " << wide);
      TerminalModel terminal = terminalFor(placement, wide);
      FrameRenderer renderer(ColourDepth::trueColour, AmbiguousWidth::uncertain);
      std::string out;
      renderer.render(next, placement, out);
      terminal.feed(out);
      for (int i = 0; i < 3; ++i) {
        const int letter = placement.left + (2 * i + 1) * placement.columnsPerCell;
        EXPECT_EQ(terminal.at(5, letter).glyph, std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(terminal.at(5, letter).background, "48;2;0;0;0");
      }
      expectShows(terminal, next, placement, ColourDepth::trueColour, AmbiguousWidth::uncertain);
    }
  }
}

TEST(FrameRenderer, TheFirstFrameIsNotPlacedCellByCell) {
  const ScreenPlacement placement{2, 2, 10};
  FrameRenderer renderer(ColourDepth::trueColour);
  std::string out;
  renderer.render(blankFrame(), placement, out);
  // Black made real black once, then 80 blanks a row, each row begun by one short move.
  const std::string start = "\x1b[0m\x1b[2J\x1b[48;2;0;0;0m\x1b[3;11H" + std::string(80, ' ');
  EXPECT_EQ(out.substr(0, start.size()), start);
  EXPECT_LE(out.size(), start.size() + 24 * (8 + 80));
  TerminalModel terminal = terminalFor(placement);
  terminal.feed(out);
  expectShows(terminal, blankFrame(), placement, ColourDepth::trueColour);
}

TEST(FrameRenderer, WritesOnlyTheCellsThatChanged) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown);
  EXPECT_EQ(terminal.render(shown), "");

  Frame next = shown;
  next.set(3, 2, {1, 12});   // a head in light red
  next.set(5, 2, {15, 12});  // a body cell in the same colour: no new colour sequence
  next.set(0, 4, {15, 9});
  // The cursor's advance after the full frame is known, so moves are relative where shorter.
  EXPECT_EQ(terminal.render(next),
            "\x1b[38;2;255;85;85m\x1b[3;7H\u263a \x1b[2C\u263c "
            "\x1b[38;2;85;85;255m\r\n\n\u263c ");
}

TEST(FrameRenderer, EachPlayStepSetsOneColour) {
  // The worm going right: the new head in light red, the old head as body in light green,
  // the tail cleared. The colour in force is used first, so each step changes it once.
  Frame frame = blankFrame();
  for (int column = 0; column < 5; ++column) frame.set(column, 6, {15, 10});
  RendererShowing terminal(frame, ColourDepth::sixteen);
  for (int head = 5; head < 12; ++head) {
    frame.set(head - 1, 6, {15, 10});
    frame.set(head, 6, {1, 12});
    frame.set(head - 5, 6, {' ', 10});
    const std::string step = terminal.render(frame);
    const auto colours = std::count(step.begin(), step.end(), 'm');
    EXPECT_EQ(colours, 1) << "step " << head << ": " << step;
  }
}

TEST(FrameRenderer, AfterAGlyphOfUncertainWidthTheNextCellIsPlacedAfresh) {
  Frame shown = blankFrame();
  Frame next = shown;
  next.set(0, 5, {178, 7});  // a wall, two columns wide in some terminals
  next.set(1, 5, {'A', 7});
  next.set(2, 5, {1, 7});  // a smiley is one column everywhere: the cell after needs no move
  next.set(3, 5, {'B', 7});
  RendererShowing renderer(shown);
  TerminalModel terminal = terminalFor(kWide, true);
  terminal.feed(renderer.render(next));
  EXPECT_EQ(terminal.at(5, 2).glyph, "A");
  EXPECT_EQ(terminal.at(5, 6).glyph, "B");
  const std::string bytes = renderer.render(shown);
  EXPECT_EQ(bytes.find("\u263a \x1b"), std::string::npos) << "moved after a smiley";
}

TEST(FrameRenderer, WhereEveryGlyphTakesOneColumnAWallNeedsNoMoveAfterIt) {
  Frame shown = blankFrame();
  Frame next = shown;
  next.set(0, 5, {178, 7});
  next.set(1, 5, {'A', 7});
  FrameRenderer renderer(ColourDepth::trueColour, AmbiguousWidth::oneColumn);
  std::string out;
  renderer.render(shown, kWide, out);
  out.clear();
  renderer.render(next, kWide, out);
  EXPECT_NE(out.find("\u2593\u2593A "), std::string::npos) << out;
}

TEST(GlyphWidth, OnlyAnEastAsianLocaleLeavesTheAmbiguousWidthUncertain) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    AmbiguousWidth width;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, AmbiguousWidth::oneColumn},
      {nullptr, nullptr, "en_GB.UTF-8", AmbiguousWidth::oneColumn},
      {nullptr, nullptr, "ja_JP.UTF-8", AmbiguousWidth::uncertain},
      {"", "", "zh_CN.UTF-8", AmbiguousWidth::uncertain},
      {nullptr, "ko_KR.UTF-8", "en_US.UTF-8", AmbiguousWidth::uncertain},
      {"C.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", AmbiguousWidth::oneColumn},  // LC_ALL rules
      {nullptr, nullptr, "j", AmbiguousWidth::oneColumn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ambiguousWidthFromLocale(c.lcAll, c.lcCtype, c.lang), c.width)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(FrameRenderer, BlanksShowOnlyTheirBackground) {
  Frame shown = blankFrame();
  shown.set(7, 9, {15, 10});
  RendererShowing terminal(shown);
  Frame next = shown;
  next.set(1, 1, {' ', 14});  // a new foreground on a blank shows nothing new
  next.set(2, 1, {0, 7});     // code 0 is a blank too
  next.set(7, 9, {' ', 10});  // the tail cleared: only the character changed
  // The body cell was the last one the full frame drew: the cursor stands just after it.
  EXPECT_EQ(terminal.render(next), "\x1b[2D  ");
  next.set(1, 1, {' ', 0x1E});  // a blue background does show
  EXPECT_EQ(terminal.render(next), "\x1b[48;2;0;0;170m\x1b[2;3H  ");
}

TEST(FrameRenderer, BlocksFillBothColumnsOfTheirCell) {
  const Frame shown = blankFrame();
  Frame next = shown;
  next.set(0, 24, {219, 9});
  next.set(1, 24, {178, 65});
  next.set(2, 24, {'A', 7});
  // On a terminal that draws every glyph in one column: the cheapest colour first, each
  // cell reached by the shortest move from where the one before left the cursor.
  RendererShowing wide(shown, ColourDepth::trueColour, kWide, AmbiguousWidth::oneColumn);
  EXPECT_EQ(wide.render(next),
            "\x1b[38;2;85;85;255m\r\u2588\u2588"
            "\x1b[38;2;170;170;170m\x1b[2CA "
            "\x1b[38;2;0;0;170;48;2;170;0;0m\x1b[4D\u2593\u2593");
  RendererShowing narrow(shown, ColourDepth::trueColour, ScreenPlacement{1, 0, 0},
                         AmbiguousWidth::oneColumn);
  EXPECT_EQ(narrow.render(next, ScreenPlacement{1, 0, 0}),
            "\x1b[38;2;85;85;255m\r\u2588"
            "\x1b[38;2;170;170;170m\x1b[CA"
            "\x1b[38;2;0;0;170;48;2;170;0;0m\x1b[2D\u2593");
}

TEST(FrameRenderer, SixteenColoursUseTheAnsiNumbers) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown, ColourDepth::sixteen);
  Frame next = shown;
  next.set(0, 0, {'S', 14});    // yellow: bright ANSI 3
  next.set(1, 0, {'x', 6});     // brown: ANSI 3
  next.set(2, 0, {'y', 0x1C});  // light red on blue
  next.set(3, 0, {'z', 0x81});  // blue; blink is not shown
  // Blue on black needs one change from brown on black, so "z" comes before "y".
  EXPECT_EQ(terminal.render(next),
            "\x1b[93m\x1b[HS \x1b[33mx \x1b[34m\x1b[2Cz \x1b[91;44m\x1b[4Dy ");
}

TEST(FrameRenderer, AMovedOrUnknownScreenIsDrawnWhole) {
  FrameMaker maker;
  const Frame shown = maker.make();
  RendererShowing renderer(shown);
  const ScreenPlacement moved{2, 1, 0};
  TerminalModel terminal = terminalFor(moved);
  const std::string redrawn = renderer.render(shown, moved);
  EXPECT_EQ(redrawn.rfind("\x1b[0m\x1b[2J", 0), 0u);
  terminal.feed(redrawn);
  expectShows(terminal, shown, moved, ColourDepth::trueColour, AmbiguousWidth::uncertain);

  renderer.renderer.invalidate();
  TerminalModel fresh = terminalFor(moved);
  const std::string again = renderer.render(shown, moved);
  EXPECT_EQ(again.rfind("\x1b[0m\x1b[2J", 0), 0u);
  fresh.feed(again);
  expectShows(fresh, shown, moved, ColourDepth::trueColour, AmbiguousWidth::uncertain);
}

TEST(FrameRenderer, TooSmallShowsTheMessageOnceThenTheScreenWhole) {
  const Frame shown = blankFrame();
  RendererShowing terminal(shown);
  std::string message;
  terminal.renderer.renderTooSmall({20, 30}, shown, message);
  EXPECT_EQ(message,
            "\x1b[0m\x1b[2J\x1b[HTerminal too small.\r\nGLIX needs 40x24,"
            "\r\n80x25 is best;\r\nthis one is 30x20.");
  std::string again;
  terminal.renderer.renderTooSmall({20, 30}, shown, again);
  EXPECT_EQ(again, "");
  std::string cut;
  terminal.renderer.renderTooSmall({2, 10}, shown, cut);
  EXPECT_EQ(cut, "\x1b[0m\x1b[2J\x1b[HTerminal t\r\nGLIX needs");
  TerminalModel model = terminalFor(kWide);
  const std::string whole = terminal.render(shown);
  EXPECT_EQ(whole.rfind("\x1b[0m\x1b[2J", 0), 0u);
  model.feed(whole);
  expectShows(model, shown, kWide, ColourDepth::trueColour, AmbiguousWidth::uncertain);
}

}  // namespace
}  // namespace glix::testing
