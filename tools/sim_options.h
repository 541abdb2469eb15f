#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/machine/timing.h"

namespace glix::sim {

// What glix-sim's command line asked for.
struct SimOptions {
  bool showHelp = false;
  TimeNs waitCountNs = kDefaultWaitCountNs;
  std::string scriptPath;  // empty or "-": standard input
};

struct ParsedSimOptions {
  SimOptions options;
  std::string error;  // empty when the command line is good
};

// The arguments after the program name, read by the same table rules as glix's.
ParsedSimOptions parseSimOptions(const std::vector<std::string_view>& arguments);

std::string simUsageLine();
// --help: the usage line and the options.
std::string simHelpText();

}  // namespace glix::sim
