// glix: the game, played in the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/options.h"
#include "console/console.h"
#include "game/flow.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_session.h"

namespace {

// Plays on the terminal until the program ends; the terminal is given back before this
// returns, however the program ended, so messages go to the restored terminal.
int playInTerminal() {
  glix::ProgramOutcome outcome;
  int endSignal = 0;
  std::string failure;
  try {
    glix::SignalWatch signals;
    glix::TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
    glix::TerminalHost host(session, signals,
                            glix::colourDepthFromEnvironment(std::getenv("COLORTERM")));
    glix::Console console(host);
    glix::Game game(console);
    outcome = glix::runProgram(game);
  } catch (const glix::EndedBySignal& ended) {
    endSignal = ended.signal;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (endSignal != 0) glix::endBySignal(endSignal);
  if (!failure.empty()) {
    std::fprintf(stderr, "glix: %s\n", failure.c_str());
    return 1;
  }
  if (outcome.failed) {
    std::fprintf(stderr, "%s\n",
                 glix::TextScreen::errorText(outcome.errorCode, outcome.errorLocation).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const glix::app::ParsedOptions parsed = glix::app::parseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "glix: %s\n%s\n", parsed.error.c_str(), glix::app::usageLine().c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(glix::app::helpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::fputs(glix::app::versionText().c_str(), stdout);
    return 0;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("glix: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  return playInTerminal();
}
