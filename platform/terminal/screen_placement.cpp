/*
 * Picks the widest cells that fit the terminal and centres the screen with them, or words the
 * notice giving the needed, best and actual sizes.
 */
#include "platform/terminal/screen_placement.h"

namespace glix {

std::optional<ScreenPlacement> placeScreen(TerminalSize terminal, int screenColumns,
                                           int screenRows) {
  if (terminal.rows < screenRows) return std::nullopt;
  int columnsPerCell = 2;
  if (terminal.columns < 2 * screenColumns) columnsPerCell = 1;
  if (terminal.columns < screenColumns) return std::nullopt;
  // The checks above keep both differences from going negative: a 40x25 screen in a 79x30 terminal
  // gets one column per cell, top 5 / 2 = 2, left 39 / 2 = 19.
  return ScreenPlacement{columnsPerCell, (terminal.rows - screenRows) / 2,
                         (terminal.columns - columnsPerCell * screenColumns) / 2};
}

std::vector<std::string> tooSmallMessage(TerminalSize terminal, int screenColumns, int screenRows) {
  const auto size = [](int columns, int rows) {
    return std::to_string(columns) + "x" + std::to_string(rows);
  };
  return {
      "Terminal too small.",
      "GLIX needs " + size(screenColumns, screenRows) + ",",
      size(2 * screenColumns, screenRows) + " is best;",
      "this one is " + size(terminal.columns, terminal.rows) + ".",
  };
}

}  // namespace glix
