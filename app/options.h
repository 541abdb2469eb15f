#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glix::app {

// What the command line asked for.
struct Options {
  bool showHelp = false;
  bool showVersion = false;
};

// One option of the command line. Adding an option is adding a row to the table.
struct OptionSpec {
  std::string_view name;       // with its dashes: "--help"
  std::string_view valueName;  // empty for an option without a value, else as in "--volume N"
  std::string_view help;       // its line in --help
  // Takes the option in; returns what is wrong with its value, or an empty text.
  std::string (*apply)(Options& options, std::string_view value);
};

std::span<const OptionSpec> optionTable();

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

// The arguments after the program name. "--name value" and "--name=value" both give a value.
ParsedOptions parseOptions(const std::vector<std::string_view>& arguments);

// "usage: glix [--help] [--version]"
std::string usageLine();
// The whole of --help: usage, how to play, how to leave, the options.
std::string helpText();
std::string versionText();

}  // namespace glix::app
