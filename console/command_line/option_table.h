#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/text_lines.h"

namespace glix {

// The one way the programs read their command lines: a table of options, each a row, read by
// the same rules everywhere. "--name value" and "--name=value" both give a value.

template <typename Settings>
struct OptionRow {
  std::string_view name;       // with its dashes: "--help"
  std::string_view valueName;  // empty for an option without a value, else as in "--volume N"
  std::string_view help;       // its line in --help
  // Takes the option in; returns what is wrong with its value, or an empty text.
  std::string (*apply)(Settings& settings, std::string_view value);
  std::string_view shortName = {};  // "-h", or empty for an option without one
};

// Takes an argument that is no option (a file, say, or "-"); returns what is wrong with it.
template <typename Settings>
using OperandRule = std::string (*)(Settings& settings, std::string_view operand);

// Reads `arguments` (those after the program name) into `settings` by `table`; arguments that
// are no option go to `operand`, and are refused without one. Returns what is wrong with
// the command line, or an empty text.
template <typename Settings>
std::string parseByTable(std::span<const OptionRow<Settings>> table,
                         const std::vector<std::string_view>& arguments, Settings& settings,
                         OperandRule<Settings> operand = nullptr) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("-") || argument == "-") {
      if (operand == nullptr) return "unexpected argument " + quoted(argument);
      if (std::string problem = operand(settings, argument); !problem.empty()) return problem;
      continue;
    }
    if (argument == "--") return "unexpected argument " + quoted(argument);
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const auto found = std::find_if(table.begin(), table.end(), [name](const auto& row) {
      return row.name == name || (!row.shortName.empty() && row.shortName == name);
    });
    if (found == table.end()) return "unknown option " + quoted(name);
    std::string_view value;
    if (found->valueName.empty()) {
      if (equals != std::string_view::npos) return "option " + quoted(name) + " takes no value";
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return "option " + quoted(name) + " needs a value " + std::string(found->valueName);
    }
    if (std::string problem = found->apply(settings, value); !problem.empty()) {
      return "option " + quoted(name) + ": " + problem;
    }
  }
  return {};
}

// The options' lines of --help: each option with its value, then its help wrapped at word
// boundaries within 79 columns, each further line under the first.
template <typename Settings>
std::string optionTableHelp(std::span<const OptionRow<Settings>> table) {
  constexpr std::size_t kLineWidth = 79;
  auto withValue = [](const OptionRow<Settings>& row) {
    std::string text;
    if (!row.shortName.empty()) text = std::string(row.shortName) + ", ";
    text += row.name;
    if (!row.valueName.empty()) text += " " + std::string(row.valueName);
    return text;
  };
  std::size_t width = 0;
  for (const auto& row : table) width = std::max(width, withValue(row).size());
  const std::size_t indent = width + 4;
  std::string text;
  for (const auto& row : table) {
    const std::string left = withValue(row);
    std::string line = "  " + left + std::string(width - left.size() + 2, ' ');
    std::string_view words = row.help;
    bool lineHasWord = false;
    while (!words.empty()) {
      const std::size_t space = words.find(' ');
      const std::string_view word = words.substr(0, space);
      words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
      if (lineHasWord && line.size() + 1 + word.size() > kLineWidth) {
        text += line + "\n";
        line = std::string(indent, ' ');
        lineHasWord = false;
      }
      if (lineHasWord) line += ' ';
      line += word;
      lineHasWord = true;
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace glix
