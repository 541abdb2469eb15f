// glix-window-game: the game in the window host, for the end-to-end test of the window.
// Usage: glix-window-game [--scale N] [--font FILE] [--crt-aspect]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "game/flow.h"
#include "platform/sdl/window_host.h"

// Turns the arguments into window options, then runs one game on a console over a window host with
// silent sound and no stick. The exit status tells a test the result: 0 for a normal end or a
// closed window, 1 for a failed run or an exception, 2 for a bad argument.
int main(int argc, char** argv) {
  glix::WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option given last, without its value, falls through to the unknown-argument error.
    if (argument == "--scale" && i + 1 < argc) {
      options.scale = std::atoi(argv[++i]);
    } else if (argument == "--font" && i + 1 < argc) {
      options.fontPath = argv[++i];
    } else if (argument == "--crt-aspect") {
      options.crtAspect = true;
    } else {
      std::fprintf(stderr, "glix-window-game: unknown argument %s\n", argument.c_str());
      return 2;
    }
  }
  // Declared outside the try block, so both outlive the host that is given them.
  glix::SilentSink silent;
  glix::NoStick noStick;
  try {
    // Each object is built on the one before, and they are destroyed in reverse order, before a
    // handler below runs.
    glix::WindowHost host(options, silent, noStick);
    glix::Console console(host);
    glix::Game game(console);
    const glix::ProgramOutcome outcome = glix::runProgram(game);
    return outcome.failed ? 1 : 0;
  } catch (const glix::WindowClosed&) {
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glix: %s\n", error.what());
    return 1;
  }
}
