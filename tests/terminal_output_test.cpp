// A terminal slower than the game never holds the game up: the frames it cannot take yet are
// not made, and the one it gets next brings it to the screen as it stands.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "console/machine/console.h"
#include "platform/common/real_clock.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"
#include "pseudo_terminal.h"
#include "terminal_model.h"

namespace glix::testing {
namespace {

TEST(TerminalOutput, ATerminalNobodyReadsTakesWhatItCanAndTheRestFollowsInOrder) {
  PseudoTerminal pty;
  const int flagsBefore = ::fcntl(pty.fd(), F_GETFL);
  std::string all;
  {
    TerminalOutput output(pty.fd());
    ASSERT_GE(output.watchFd(), 0);
    // Far more than a terminal's buffer holds: every send returns at once all the same.
    for (int i = 0; i < 400; ++i) {
      const std::string chunk =
          std::to_string(i) + std::string(1000, static_cast<char>('a' + i % 26));
      all += chunk;
      output.send(chunk);
    }
    EXPECT_TRUE(output.waiting());
    EXPECT_LT(output.bytesTaken(), all.size());
    // The descriptor the shell shares keeps blocking.
    EXPECT_EQ(::fcntl(pty.fd(), F_GETFL), flagsBefore);

    std::string got;
    for (int round = 0; round < 10000 && output.waiting(); ++round) {
      got += pty.sent(0);
      output.flush();
    }
    got += pty.sent();
    EXPECT_FALSE(output.waiting());
    EXPECT_EQ(output.bytesTaken(), all.size());
    EXPECT_TRUE(got == all) << got.size() << " bytes of " << all.size();
  }
}

// Fills the whole screen with one glyph in one colour.
void fillScreen(TextScreen& screen, std::uint8_t character, std::uint8_t attribute) {
  for (int cell = 0; cell < TextScreen::kRows * 40; ++cell) {
    screen.pokeByte(static_cast<float>(2 * cell), character);
    screen.pokeByte(static_cast<float>(2 * cell + 1), attribute);
  }
}

std::string shown(const TerminalModel& model) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const TerminalModel::Shown& cell = model.at(row, column);
      text += cell.glyph + "/" + cell.foreground + "/" + cell.background + " ";
    }
    text += '\n';
  }
  return text;
}

TEST(TerminalHost, AStalledTerminalHoldsNoWaitUpAndGetsTheLatestScreenWhenItReads) {
  PseudoTerminal pty;
  pty.setSize(25, 80);
  SignalWatch signals;
  TerminalSession session(pty.fd(), pty.fd());
  (void)pty.sent();  // the session's modes, which the model does not read
  PausableClock clock(realClockNow);
  SilentSink audio;
  NoStick stick;
  TerminalHost host(session, signals, ColourDepth::sixteen, AmbiguousWidth::oneColumn,
                    HostParts{clock, audio, stick});
  Console console(host);
  TextScreen& screen = console.screen();
  screen.setWidth(40);  // as the game begins

  // What one whole frame costs, drawn on a terminal that shows something else.
  std::string oneFrame;
  {
    FrameRenderer renderer(ColourDepth::sixteen, AmbiguousWidth::oneColumn);
    const ScreenPlacement placement = *placeScreen(TerminalSize{25, 80}, 40, 25);
    fillScreen(screen, 'a', 1);
    renderer.render(Frame(screen), placement, oneFrame);
    oneFrame.clear();
    fillScreen(screen, 'b', 2);
    renderer.render(Frame(screen), placement, oneFrame);
  }

  // Two hundred whole frames, each shown by a wait, while nobody reads the terminal: a
  // write that waited for room would never return.
  constexpr int kFrames = 200;
  for (int i = 0; i < kFrames; ++i) {
    fillScreen(screen, static_cast<std::uint8_t>('A' + i % 26),
               static_cast<std::uint8_t>(1 + i % 15));
    host.waitUntil(host.now(), false);
  }

  // The terminal reads now, answering each request of its attributes as a terminal does;
  // the waits that follow hand it what was held back.
  std::string got;
  for (int quiet = 0; quiet < 3;) {
    const std::string chunk = pty.sent(20);
    quiet = chunk.empty() ? quiet + 1 : 0;
    got += chunk;
    for (std::size_t at = chunk.find("\x1b[c"); at != std::string::npos;
         at = chunk.find("\x1b[c", at + 1)) {
      pty.type("\x1b[?1;2c");
    }
    host.waitUntil(host.now() + kNsPerMs, false);
  }
  EXPECT_LT(got.size(), oneFrame.size() * kFrames / 4) << "the frames in between were sent";

  TerminalModel terminal(25, 80);
  terminal.feed(got);
  std::string latest;
  FrameRenderer fresh(ColourDepth::sixteen, AmbiguousWidth::oneColumn);
  fresh.render(Frame(screen), *placeScreen(TerminalSize{25, 80}, 40, 25), latest);
  TerminalModel expected(25, 80);
  expected.feed(latest);
  EXPECT_EQ(shown(terminal), shown(expected));
  EXPECT_GE(terminal.requests(), 1);
}

}  // namespace
}  // namespace glix::testing
