#include "app/options.h"

#include <algorithm>
#include <array>

namespace glix::app {

namespace {

std::string setHelp(Options& options, std::string_view) {
  options.showHelp = true;
  return {};
}

std::string setVersion(Options& options, std::string_view) {
  options.showVersion = true;
  return {};
}

constexpr std::array kOptions = {
    OptionSpec{"--help", "", "show this help and exit", setHelp},
    OptionSpec{"--version", "", "show the version and exit", setVersion},
};

const OptionSpec* findOption(std::string_view name) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                  [name](const OptionSpec& spec) { return spec.name == name; });
  return found == kOptions.end() ? nullptr : &*found;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string optionWithValue(const OptionSpec& spec) {
  std::string text(spec.name);
  if (!spec.valueName.empty()) text += " " + std::string(spec.valueName);
  return text;
}

constexpr std::string_view kHowToPlay = R"(
Steer the worm GLIX through eleven walled rooms. In each room eat the five
mushrooms, which appear one at a time; then four exits open in the middle of
the outer walls: leave by one of them. Running into a wall or into the worm's
own body costs a life. Every room left and every life lost makes the worm
faster. Bonus lives come on entering rooms 3, 6 and 9.

Screens and keys:
  title          1 for easy, 2 for difficult
  control        K for the keyboard, J for a joystick (with none, the worm
                 drifts up and to the left)
  GET READY !    the game starts
  play           the arrow keys steer; so do 8, 4, 6 and 2 on the keypad.
                 The status rows show score, room, mushrooms left and lives
  end screen     the score, the best score of this run and the rank reached;
                 Space plays again, Q quits
Letter keys give capitals, as if Caps Lock were on: keep the terminal's own
Caps Lock off, since Shift+Q gives a small q, which does nothing.

No key has a special meaning: Ctrl+C and Ctrl+Z are keystrokes like any other.
There is no quit key in play: to leave mid-game, close the terminal or send
SIGTERM (kill PID). The terminal is restored on every way out.

The screen needs a terminal of 80x25 (40x25 at the least).
)";

}  // namespace

std::span<const OptionSpec> optionTable() { return kOptions; }

ParsedOptions parseOptions(const std::vector<std::string_view>& arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("-") || argument == "-" || argument == "--") {
      parsed.error = "unexpected argument " + quoted(argument);
      return parsed;
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionSpec* spec = findOption(name);
    if (spec == nullptr) {
      parsed.error = "unknown option " + quoted(name);
      return parsed;
    }
    std::string_view value;
    if (spec->valueName.empty()) {
      if (equals != std::string_view::npos) {
        parsed.error = "option " + quoted(name) + " takes no value";
        return parsed;
      }
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parsed.error = "option " + quoted(name) + " needs a value " + std::string(spec->valueName);
      return parsed;
    }
    if (std::string problem = spec->apply(parsed.options, value); !problem.empty()) {
      parsed.error = "option " + quoted(name) + ": " + problem;
      return parsed;
    }
  }
  return parsed;
}

std::string usageLine() {
  std::string line = "usage: glix";
  for (const OptionSpec& spec : kOptions) line += " [" + optionWithValue(spec) + "]";
  return line;
}

std::string helpText() {
  std::string text = usageLine() + "\n" + std::string(kHowToPlay) + "\nOptions:\n";
  std::size_t width = 0;
  for (const OptionSpec& spec : kOptions) width = std::max(width, optionWithValue(spec).size());
  for (const OptionSpec& spec : kOptions) {
    const std::string left = optionWithValue(spec);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(spec.help) + "\n";
  }
  return text;
}

std::string versionText() { return "glix " GLIX_VERSION "\n"; }

}  // namespace glix::app
