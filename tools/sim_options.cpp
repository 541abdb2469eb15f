/*
 * Turns glix-sim's arguments into a ParsedSimOptions by giving parseByTable the option table and a
 * handler for the script path. Each handler changes one field and returns an empty string, or
 * returns the error text and leaves the options as they were. The help text lists its options from
 * the same table, so a new row shows up in both.
 */
#include "tools/sim_options.h"

#include <array>
#include <optional>

#include "console/command_line/number_option.h"
#include "console/command_line/option_table.h"
#include "console/command_line/text_lines.h"

namespace glix::sim {

namespace {

std::string setHelp(SimOptions& options, std::string_view) {
  options.showHelp = true;
  return {};
}

std::string setWaitCount(SimOptions& options, std::string_view value) {
  const std::optional<TimeNs> ns = parseWaitCountUs(value);
  if (!ns) return "needs " + waitCountUsNeeds() + ", not " + quoted(value);
  options.waitCountNs = *ns;
  return {};
}

std::string setScript(SimOptions& options, std::string_view path) {
  // A stored "-" is not empty, so a path after it is refused as a second script.
  if (!options.scriptPath.empty()) return "only one script can be given";
  options.scriptPath = path;
  return {};
}

constexpr std::array kSimOptions = {
    OptionRow<SimOptions>{"--help", "", "show this help and exit", setHelp, "-h"},
    OptionRow<SimOptions>{"--wait-count-us", "N",
                          "length of the game's unit of delay in microseconds (default 1000)",
                          setWaitCount},
};

}  // namespace

ParsedSimOptions parseSimOptions(const std::vector<std::string_view>& arguments) {
  ParsedSimOptions parsed;
  parsed.error = parseByTable<SimOptions>(kSimOptions, arguments, parsed.options, setScript);
  return parsed;
}

std::string simUsageLine() { return "usage: glix-sim [--wait-count-us N] [SCRIPT]"; }

std::string simHelpText() {
  return simUsageLine() +
         "\nRuns the game on a virtual console by the script in SCRIPT, or by standard\n"
         "input (\"-\" or none).\n\nOptions:\n" +
         optionTableHelp<SimOptions>(kSimOptions);
}

}  // namespace glix::sim
