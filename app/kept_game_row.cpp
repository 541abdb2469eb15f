/*
 * Turns a game's summary into the texts of one list row.
 */
#include "app/kept_game_row.h"

#include <cstdio>

#include "game/state.h"

namespace glix::app {

namespace {

std::string lengthText(TimeNs ns) {
  // Part seconds are dropped: 725.9 seconds gives "12:05".
  const std::int64_t seconds = ns / (1000 * kNsPerMs);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

KeptGameRow keptGameRow(const std::optional<GameSummary>& summary) {
  if (!summary) return KeptGameRow{"?", "?", "?", "?", "?"};
  // The length is known even when no game began, so only the other four stay "-".
  KeptGameRow row{"-", "-", "-", "-", lengthText(summary->lengthNs)};
  if (summary->games == 0) return row;
  row.skill = summary->skill == 1 ? "easy" : "difficult";
  row.controls = summary->joystick ? "joystick" : "keyboard";
  // The cast drops any fraction of the score.
  row.score = std::to_string(static_cast<long>(summary->score));
  row.room = summary->room >= kHomeRoom ? "home" : std::to_string(static_cast<long>(summary->room));
  return row;
}

}  // namespace glix::app
