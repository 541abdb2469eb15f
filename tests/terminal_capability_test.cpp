/*
 * Runs terminal names through the check that gives a reason for refusing a terminal, or nothing
 * when play may go ahead.
 */
#include "platform/terminal/terminal_capability.h"

#include <gtest/gtest.h>

namespace glix::testing {
namespace {

TEST(TerminalCapability, RefusesOnlyTerminalsKnownToHaveNoCursorControl) {
  struct Case {
    const char* term;
    bool refused;
  };
  // An unset or empty name is accepted, and "dumb-emacs-ansi" shows that merely starting with a
  // refused name is not enough.
  const Case cases[] = {
      {"dumb", true},
      {"unknown", true},
      {"tty33", true},
      {"printer", true},
      {nullptr, false},
      {"", false},
      {"xterm-256color", false},
      {"screen", false},
      {"linux", false},
      {"tmux-256color", false},
      {"dumb-emacs-ansi", false},
  };
  for (const Case& c : cases) {
    const auto why = whyTerminalCannotPlay(c.term);
    EXPECT_EQ(why.has_value(), c.refused) << (c.term == nullptr ? "unset" : c.term);
  }
  EXPECT_NE(whyTerminalCannotPlay("dumb").value_or("").find("(TERM=dumb) cannot move its cursor"),
            std::string::npos);
}

}  // namespace
}  // namespace glix::testing
