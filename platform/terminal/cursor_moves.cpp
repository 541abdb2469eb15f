#include "platform/terminal/cursor_moves.h"

namespace glix {

namespace {

// A control sequence whose one parameter is a count or a position; 1 is the default and
// left out.
std::string sequence(int parameter, char final) {
  std::string text = "\x1b[";
  if (parameter != 1) text += std::to_string(parameter);
  text += final;
  return text;
}

std::string absolute(CursorPosition to) {
  std::string text = "\x1b[";
  if (to.row > 0) text += std::to_string(to.row + 1);
  if (to.column > 0) {
    text += ';';
    text += std::to_string(to.column + 1);
  }
  text += 'H';
  return text;
}

// From a known column on the target's row.
std::string alongRow(int from, int to) {
  if (from == to) return {};
  return from < to ? sequence(to - from, 'C') : sequence(from - to, 'D');
}

// To the target's column from anywhere on its row; a carriage return followed by a move on
// is never shorter than setting the column.
std::string toColumn(int column) { return column == 0 ? "\r" : sequence(column + 1, 'G'); }

void keepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

void appendShortestMove(CursorPosition from, CursorPosition to, std::string& out) {
  const bool rowKnown = from.row >= 0;
  const bool columnKnown = rowKnown && from.column >= 0;
  if (columnKnown && from.row == to.row && from.column == to.column) return;
  std::string best = absolute(to);
  if (rowKnown) {
    const int down = to.row - from.row;
    std::string vertical;
    if (down != 0) vertical = down > 0 ? sequence(down, 'B') : sequence(-down, 'A');
    if (columnKnown) keepShorter(best, vertical + alongRow(from.column, to.column));
    keepShorter(best, vertical + toColumn(to.column));
    if (down > 0 && down <= 3) {
      std::string lines = "\r" + std::string(static_cast<std::size_t>(down), '\n');
      if (to.column > 0) lines += sequence(to.column, 'C');
      keepShorter(best, std::move(lines));
    }
  }
  out += best;
}

}  // namespace glix
