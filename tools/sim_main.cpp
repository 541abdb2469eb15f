// glix-sim: the game on a virtual console, driven by a script (see the README).
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "console/number_option.h"
#include "tools/sim_replay.h"
#include "tools/simulator.h"

namespace {

constexpr const char* kUsage = "usage: glix-sim [--wait-count-us N] [SCRIPT]";

int usageError(const std::string& message) {
  std::cerr << "glix-sim: " << message << "\n" << kUsage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  glix::TimeNs waitCountNs = glix::kDefaultWaitCountNs;
  const char* scriptPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--wait-count-us") {
      if (i + 1 == argc) return usageError("--wait-count-us needs a number");
      const std::string value = argv[++i];
      const std::optional<glix::TimeNs> ns = glix::parseWaitCountUs(value);
      if (!ns) {
        return usageError("--wait-count-us needs " + glix::waitCountUsNeeds() + ", not '" + value +
                          "'");
      }
      waitCountNs = *ns;
    } else if (argument == "--help" || argument == "-h") {
      std::cout << kUsage << "\n";
      return 0;
    } else if (argument.starts_with("-") && argument != "-") {
      return usageError("unknown option '" + argument + "'");
    } else if (scriptPath != nullptr) {
      return usageError("only one script can be given");
    } else {
      scriptPath = argv[i];
    }
  }

  std::stringstream text;
  if (scriptPath == nullptr || std::strcmp(scriptPath, "-") == 0) {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(scriptPath, std::ios::binary);
    if (!file) {
      std::cerr << "glix-sim: cannot read " << scriptPath << ": " << std::strerror(errno) << "\n";
      return 2;
    }
    text << file.rdbuf();
  }

  auto parsed = glix::sim::parseScript(text.str());
  if (const auto* error = std::get_if<glix::sim::ScriptError>(&parsed)) {
    std::cerr << "glix-sim: line " << error->line << ": " << error->message << "\n";
    return 2;
  }
  auto& script = std::get<std::vector<glix::sim::ScriptLine>>(parsed);
  if (const auto error = glix::sim::loadRecordings(script)) {
    std::cerr << "glix-sim: line " << error->line << ": " << error->message << "\n";
    return 2;
  }
  glix::sim::Simulator simulator(std::move(script), std::cout, waitCountNs);
  return simulator.run();
}
