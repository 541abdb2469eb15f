#pragma once

#include <optional>
#include <string>
#include <vector>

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

  bool operator==(const ScreenPlacement&) const = default;
};

// Two terminal columns per cell keep the wide shape of a 40-column screen; one column per
// cell still shows it whole. The screen is centred, the spare rows and columns halved and
// rounded down. Nothing fits in a terminal smaller than the screen itself.
std::optional<ScreenPlacement> placeScreen(TerminalSize terminal, int screenColumns,
                                           int screenRows);

// The short message shown instead of a screen that does not fit: what size is needed.
std::vector<std::string> tooSmallMessage(TerminalSize terminal, int screenColumns, int screenRows);

}  // namespace glix
