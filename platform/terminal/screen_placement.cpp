/*
 * Fits a text screen into a terminal by arithmetic on the sizes passed in; placement and refusal
 * message share one row minimum.
 */
#include "platform/terminal/screen_placement.h"

#include <algorithm>

namespace glix {

int fewestRows(int screenRows) { return screenRows - 1; }

std::optional<ScreenPlacement> placeScreen(TerminalSize terminal, int screenColumns,
                                           int screenRows) {
  if (terminal.rows < fewestRows(screenRows)) return std::nullopt;
  int columnsPerCell = 2;
  if (terminal.columns < 2 * screenColumns) columnsPerCell = 1;
  if (terminal.columns < screenColumns) return std::nullopt;
  const int rows = std::min(terminal.rows, screenRows);
  // Neither offset can be negative, as the checks above leave enough room: a 40x25 screen in 79
  // columns and 30 rows gets one column per cell, top 2, left 19.
  return ScreenPlacement{columnsPerCell, (terminal.rows - rows) / 2,
                         (terminal.columns - columnsPerCell * screenColumns) / 2, rows};
}

std::vector<std::string> tooSmallMessage(TerminalSize terminal, int screenColumns, int screenRows) {
  const auto size = [](int columns, int rows) {
    return std::to_string(columns) + "x" + std::to_string(rows);
  };
  // Sizes read columns first, unlike TerminalSize's fields: a 40x25 screen needs 40x24, and 80x25
  // is best.
  return {
      "Terminal too small.",
      "GLIX needs " + size(screenColumns, fewestRows(screenRows)) + ",",
      size(2 * screenColumns, screenRows) + " is best;",
      "this one is " + size(terminal.columns, terminal.rows) + ".",
  };
}

}  // namespace glix
