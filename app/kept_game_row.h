#pragma once

#include <optional>
#include <string>

#include "runs/game_summary.h"

namespace glix::app {

// How one kept game reads in a list, `glix --games` and the page's "Your games" alike: "?"
// throughout for a file that is no good recording, "-" where no game began in it.
struct KeptGameRow {
  std::string skill;     // "easy" or "difficult"
  std::string controls;  // "joystick" or "keyboard"
  std::string score;
  std::string room;    // 1 to 11, or "home"
  std::string length;  // minutes and seconds, 12:05
};
KeptGameRow keptGameRow(const std::optional<GameSummary>& summary);

}  // namespace glix::app
