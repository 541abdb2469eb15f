#include "game/room_layouts.h"

#include <array>
#include <span>
#include <string>

#include "game/cells.h"

namespace glix {

namespace {

enum class PieceKind : std::uint8_t {
  setColour1,             // printed walls come out blue on black
  wallRunCharacterFirst,  // direct writes: 178, then attribute 65, cell by cell
  wallRunAttributeFirst,  // direct writes: attribute 65, then 178, cell by cell
  clearedRun,             // direct writes: attribute 0, then 32, cell by cell
  printedWall,            // characters 178 in the current colour, then a line end
  printedGap,             // blanks in the current colour, then a line end
};

// One piece of a layout.
struct Piece {
  PieceKind kind;
  // Runs: byte addresses from `first` to `last` in steps of `step`.
  int first = 0;
  int last = 0;
  int step = 0;
  // Printed pieces: `length` characters from `at` on.
  TextPosition at = {0, 0};
  int length = 0;
};

constexpr Piece setColour1() { return {PieceKind::setColour1}; }
constexpr Piece wallRunCharacterFirst(int first, int last, int step) {
  return {PieceKind::wallRunCharacterFirst, first, last, step};
}
constexpr Piece wallRunAttributeFirst(int first, int last, int step) {
  return {PieceKind::wallRunAttributeFirst, first, last, step};
}
constexpr Piece clearedRun(int first, int last, int step) {
  return {PieceKind::clearedRun, first, last, step};
}
constexpr Piece printedWall(int row, int column, int length) {
  return {PieceKind::printedWall, 0, 0, 0, {row, column}, length};
}
constexpr Piece printedGap(int row, int column, int length) {
  return {PieceKind::printedGap, 0, 0, 0, {row, column}, length};
}

// A step of a layout: its pieces in order, drawn `times` times over, each time moved by
// `rows` rows and `columns` columns.
struct Step {
  std::array<Piece, 2> pieces;
  std::size_t pieceCount = 1;
  int times = 1;
  int rows = 0;
  int columns = 0;
};

constexpr Step once(Piece piece) { return {{piece}}; }
constexpr Step repeated(Piece piece, int times, int rows, int columns) {
  return {{piece}, 1, times, rows, columns};
}
// The same two runs on every row from `firstRow` to `lastRow`, top to bottom; the runs'
// addresses are those of row 0.
constexpr Step onEveryRow(int firstRow, int lastRow, Piece left, Piece right) {
  const int shift = kBytesPerRow * firstRow;
  left.first += shift;
  left.last += shift;
  right.first += shift;
  right.last += shift;
  return {{left, right}, 2, lastRow - firstRow + 1, 1, 0};
}
constexpr Step onEveryRow(int firstRow, int lastRow, Piece piece) {
  Step step = onEveryRow(firstRow, lastRow, piece, piece);
  step.pieceCount = 1;
  return step;
}

// A V open at the top: single cells from (4, 4) to (16, 16) and from (34, 4) to (22, 16).
constexpr Step kRoom2[] = {
    once(setColour1()),
    repeated(printedWall(5, 5, 1), 13, 1, 1),
    repeated(printedWall(5, 35, 1), 13, 1, -1),
};

// Two bars, on rows 6 and 19, columns 5 to 35.
constexpr Step kRoom3[] = {
    once(wallRunCharacterFirst(490, 550, 2)),
    once(wallRunAttributeFirst(1530, 1590, 2)),
};

// A bar on row 6 with a wall hanging from it down column 18, opened at rows 11 and 12.
constexpr Step kRooms4And9[] = {
    once(wallRunAttributeFirst(494, 544, 2)),
    once(wallRunAttributeFirst(596, 1796, 80)),
    once(printedGap(12, 19, 4)),
    once(printedGap(13, 19, 4)),
};

// A bar across row 11, with a gap over columns 17 to 21.
constexpr Step kRoom5[] = {
    once(wallRunAttributeFirst(882, 912, 2)),
    once(wallRunAttributeFirst(924, 956, 2)),
};

// Two blocks over rows 6 to 19, the right one cut by a corridor on rows 11 and 12.
constexpr Step kRoom6[] = {
    onEveryRow(6, 19, wallRunCharacterFirst(12, 24, 2), wallRunCharacterFirst(40, 66, 2)),
    once(printedGap(12, 21, 14)),
    once(printedGap(13, 21, 14)),
};

// An X of two-cell-wide diagonals over rows 5 to 19, with a bar through its centre.
constexpr Step kRoom7[] = {
    once(setColour1()),
    once(printedWall(13, 8, 25)),
    repeated(printedWall(6, 6, 2), 14, 1, 2),
    repeated(printedWall(6, 34, 2), 15, 1, -2),
    once(printedWall(20, 34, 2)),
};

// A cross: row 13, columns 5 to 35, and column 20, rows 5 to 20.
constexpr Step kRoom8[] = {
    once(wallRunCharacterFirst(1050, 1110, 2)),
    once(wallRunAttributeFirst(440, 1640, 80)),
};

// A solid block over rows 4 to 21, columns 23 to 37: the whole area walled, then cleared
// up to column 22.
constexpr Step kRoom10[] = {
    onEveryRow(4, 21, wallRunAttributeFirst(4, 74, 2)),
    onEveryRow(4, 21, clearedRun(4, 44, 2)),
};

// The same with a narrower block, columns 31 to 37; room 2's V follows.
constexpr Step kRoom11Block[] = {
    onEveryRow(4, 21, wallRunAttributeFirst(4, 74, 2)),
    onEveryRow(4, 21, clearedRun(4, 60, 2)),
};

void drawPiece(TextScreen& screen, const Piece& piece) {
  switch (piece.kind) {
    case PieceKind::setColour1: screen.setColor(1); return;
    case PieceKind::wallRunCharacterFirst:
      for (int a = piece.first; a <= piece.last; a += piece.step) {
        screen.pokeByte(static_cast<float>(a), glyph::wall);
        screen.pokeByte(static_cast<float>(a + 1), attribute::wall);
      }
      return;
    case PieceKind::wallRunAttributeFirst:
      for (int a = piece.first; a <= piece.last; a += piece.step) {
        screen.pokeByte(static_cast<float>(a + 1), attribute::wall);
        screen.pokeByte(static_cast<float>(a), glyph::wall);
      }
      return;
    case PieceKind::clearedRun:
      for (int a = piece.first; a <= piece.last; a += piece.step) {
        screen.pokeByte(static_cast<float>(a + 1), 0);
        screen.pokeByte(static_cast<float>(a), glyph::empty);
      }
      return;
    case PieceKind::printedWall:
    case PieceKind::printedGap: {
      const char fill = piece.kind == PieceKind::printedWall ? static_cast<char>(glyph::wall)
                                                             : static_cast<char>(glyph::empty);
      screen.locate(piece.at);
      screen.printText(std::string(static_cast<std::size_t>(piece.length), fill));
      screen.newLine();
      return;
    }
  }
}

// A piece moved by whole rows and columns.
Piece moved(Piece piece, int rows, int columns) {
  piece.at.row += rows;
  piece.at.column += columns;
  const int shift = kBytesPerRow * rows + kBytesPerCell * columns;
  piece.first += shift;
  piece.last += shift;
  return piece;
}

void drawSteps(TextScreen& screen, std::span<const Step> steps) {
  for (const Step& step : steps) {
    for (int time = 0; time < step.times; ++time) {
      for (std::size_t i = 0; i < step.pieceCount; ++i) {
        drawPiece(screen, moved(step.pieces[i], time * step.rows, time * step.columns));
      }
    }
  }
}

// The layout of each room, by room number. Room 11 draws its block, then room 2's V.
struct Layout {
  std::span<const Step> first = {};
  std::span<const Step> then = {};
};
const std::array<Layout, 12> kLayouts{{
    {},
    {},  // room 1 has no inner walls
    {kRoom2},
    {kRoom3},
    {kRooms4And9},
    {kRoom5},
    {kRoom6},
    {kRoom7},
    {kRoom8},
    {kRooms4And9},
    {kRoom10},
    {kRoom11Block, kRoom2},
}};

}  // namespace

void drawLayoutOfRoom(Game& game, int room) {
  if (room < 0 || room >= static_cast<int>(kLayouts.size())) return;
  const Layout& layout = kLayouts[static_cast<std::size_t>(room)];
  drawSteps(game.screen(), layout.first);
  drawSteps(game.screen(), layout.then);
}

}  // namespace glix
