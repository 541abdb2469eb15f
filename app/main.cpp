// glix: the game, played in the terminal.
#include <unistd.h>

#include <cstdio>

#include "console/console.h"
#include "game/flow.h"
#include "platform/terminal/minimal_terminal.h"

int main() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("glix: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  glix::ProgramOutcome outcome;
  {
    glix::MinimalTerminal terminal;
    glix::Console console(terminal);
    glix::Game game(console);
    outcome = glix::runProgram(game);
  }
  if (outcome.failed) {
    std::fprintf(stderr, "%s\n",
                 glix::TextScreen::errorText(outcome.errorCode, outcome.errorLocation).c_str());
    return 1;
  }
  return 0;
}
