/*
 * Checks how a terminal session borrows a terminal's modes and gives them back, using a pseudo
 * terminal in place of the player's. Each test sets or reads the modes first, then builds a
 * session on the descriptors, which switches to raw mode at once. Suspending or destroying the
 * session must bring back the modes found at the start.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/terminal/terminal_session.h"
#include "pseudo_terminal.h"

namespace glix::testing {
namespace {

// Keeps the low five bits, as Ctrl does on a terminal: 'G' is 0x47 and gives 7, 'Y' is 0x59 and
// gives 25.
constexpr cc_t control(char letter) { return static_cast<cc_t>(letter & 0x1F); }

void expectSameModes(const termios& actual, const termios& expected, const char* when) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag) << when;
  EXPECT_EQ(actual.c_oflag, expected.c_oflag) << when;
  EXPECT_EQ(actual.c_cflag, expected.c_cflag) << when;
  EXPECT_EQ(actual.c_lflag, expected.c_lflag) << when;
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << when << ", c_cc " << i;
  }
}

TEST(TerminalSession, RawModeKeepsThePlayersSignalKeysAndGivesEveryModeBack) {
  PseudoTerminal pty;
  termios player = pty.modes();
  player.c_lflag |= ISIG | ICANON | ECHO;
  player.c_cc[VINTR] = control('G');  // the player's own interrupt key
  player.c_cc[VSUSP] = control('Y');
  pty.setModes(player);
  // Read back rather than copied from `player`, so later comparisons use what the terminal really
  // holds.
  const termios before = pty.modes();
  {
    TerminalSession session(pty.fd(), pty.fd());
    const termios raw = pty.modes();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl+C, Ctrl+\\ and Ctrl+Z must stay the terminal's";
    EXPECT_EQ(raw.c_cc[VINTR], control('G'));
    EXPECT_EQ(raw.c_cc[VQUIT], before.c_cc[VQUIT]);
    EXPECT_EQ(raw.c_cc[VSUSP], control('Y'));
    EXPECT_EQ(raw.c_cc[VMIN], 1);

    session.suspend();
    expectSameModes(pty.modes(), before, "suspended");
    session.resume();
    EXPECT_NE(pty.modes().c_lflag & ISIG, 0u) << "after a resume";
    // Drops the output so far, so that `leave` below holds only what the session writes as it is
    // destroyed.
    pty.sent();
  }
  expectSameModes(pty.modes(), before, "given back");
  const std::string leave = pty.sent();
  EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos) << "the main screen";
  EXPECT_NE(leave.find("\x1b[?25h"), std::string::npos) << "the cursor shown";
  EXPECT_NE(leave.find("\x1b>"), std::string::npos) << "the keypad in normal mode";
}

TEST(TerminalSession, SignalKeysThePlayerTurnedOffStayOff) {
  PseudoTerminal pty;
  termios player = pty.modes();
  player.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  pty.setModes(player);
  TerminalSession session(pty.fd(), pty.fd());
  EXPECT_EQ(pty.modes().c_lflag & ISIG, 0u);
}

TEST(TerminalSession, NoTerminalIsRefusedWithAClearMessage) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  try {
    // A pipe has no terminal settings to read, so the constructor must throw; both ends stay the
    // test's to close.
    TerminalSession session(pipeFds[0], pipeFds[1]);
    ADD_FAILURE() << "a pipe was taken for a terminal";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "cannot read the terminal's settings: Inappropriate ioctl for device");
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
}

}  // namespace
}  // namespace glix::testing
