#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/machine/text_screen.h"

namespace glix {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// Where the text screen stands in the terminal, in terminal cells counted from 0.
struct ScreenPlacement {
  int columnsPerCell = 2;
  int top = 0;
  int left = 0;
  // How many of the screen's rows are shown, from the top: all of them, or all but the
  // last where the terminal is one row short.
  int rows = TextScreen::kRows;

  bool operator==(const ScreenPlacement&) const = default;
};

// Two terminal columns per cell keep the wide shape of a 40-column screen; one column per
// cell still shows it whole. The screen is centred, the spare rows and columns halved and
// rounded down. The last row holds only the colour bar or blanks, so a terminal one row
// short (the 24 rows most terminals open with) shows the others and leaves it out. Nothing
// fits in a terminal smaller than that.
std::optional<ScreenPlacement> placeScreen(TerminalSize terminal, int screenColumns,
                                           int screenRows);

// The fewest rows a terminal may have to show the screen.
int fewestRows(int screenRows);

// The short message shown instead of a screen that does not fit: what size is needed.
std::vector<std::string> tooSmallMessage(TerminalSize terminal, int screenColumns, int screenRows);

}  // namespace glix
