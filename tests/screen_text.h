#pragma once

#include <string>

#include "console/machine/text_screen.h"

namespace glix::testing {

// `length` characters of cell row `row` from cell column `column`, both counted from 0, as
// the screen holds them.
inline std::string shownText(const TextScreen& screen, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>(screen.cell({column + i, row}).character);
  }
  return text;
}

}  // namespace glix::testing
