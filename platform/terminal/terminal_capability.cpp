/*
 * Looks the terminal's name up in a fixed list and turns a match into a refusal the player can
 * read.
 */
#include "platform/terminal/terminal_capability.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace glix {

namespace {

constexpr std::array<std::string_view, 9> kWithoutCursorControl = {
    "dumb", "unknown", "glasstty", "lpr", "printer", "tty33", "tty35", "tty37", "tty43",
};

}  // namespace

std::optional<std::string> whyTerminalCannotPlay(const char* term) {
  // Must come first: a string_view cannot be built from null.
  if (term == nullptr) return std::nullopt;
  const std::string_view name(term);
  // Only the whole name matches, case included: "dumb" is refused, "dumb-color" and an empty name
  // pass.
  if (std::find(kWithoutCursorControl.begin(), kWithoutCursorControl.end(), name) ==
      kWithoutCursorControl.end()) {
    return std::nullopt;
  }
  return "this terminal (TERM=" + std::string(name) +
         ") cannot move its cursor, which the game needs; play in a terminal such as xterm, "
         "or in a window with --window";
}

}  // namespace glix
