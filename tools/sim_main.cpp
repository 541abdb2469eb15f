// glix-sim: the game on a virtual console, driven by a script (see the README).
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/checked_file.h"
#include "console/command_line/text_lines.h"
#include "tools/sim_options.h"
#include "tools/sim_replay.h"
#include "tools/simulator.h"

int main(int argc, char** argv) {
  // The views point into argv, which outlives them, and leave out the program name.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const glix::sim::ParsedSimOptions given = glix::sim::parseSimOptions(arguments);
  if (!given.error.empty()) {
    std::cerr << "glix-sim: " << given.error << "\n" << glix::sim::simUsageLine() << "\n";
    return 2;
  }
  if (given.options.showHelp) {
    std::cout << glix::sim::simHelpText();
    return 0;
  }
  const std::string& scriptPath = given.options.scriptPath;

  std::string text;
  // Without a path, or with a lone dash, the script is standard input, read to its end before
  // parsing starts.
  if (scriptPath.empty() || scriptPath == "-") {
    std::stringstream input;
    input << std::cin.rdbuf();
    text = input.str();
  } else {
    // Not const, so that the text can be moved out of the variant below instead of copied.
    auto file = glix::readCheckedFile(scriptPath, glix::sim::kScriptFileRules);
    if (const auto* failure = std::get_if<glix::Failure>(&file)) {
      std::cerr << "glix-sim: cannot read " << glix::shown(scriptPath) << ": " << failure->why
                << "\n";
      return 2;
    }
    text = std::get<std::string>(std::move(file));
  }

  // The whole script is parsed before the simulator exists, so a bad line anywhere ends with 2
  // before any of the script runs.
  auto parsed = glix::sim::parseScript(text);
  if (const auto* error = std::get_if<glix::sim::ScriptError>(&parsed)) {
    std::cerr << "glix-sim: line " << error->line << ": " << error->message << "\n";
    return 2;
  }
  auto& script = std::get<std::vector<glix::sim::ScriptLine>>(parsed);
  // Needs the parsed lines, so it comes before they are moved into the simulator; after that move,
  // script must not be read again.
  if (const auto error = glix::sim::loadRecordings(script)) {
    std::cerr << "glix-sim: line " << error->line << ": " << error->message << "\n";
    return 2;
  }
  glix::sim::Simulator simulator(std::move(script), std::cout, given.options.waitCountNs);
  return simulator.run();
}
