#include "game/room_layouts.h"

#include <array>
#include <span>
#include <string>

#include "game/cells.h"

namespace glix {

namespace {

// What a layout's cleared cells get as attribute.
constexpr int kClearedAttribute = 0;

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
  // Runs: the cells from `from` to `to`, along a row or down a column.
  CellPosition from = {0, 0};
  CellPosition to = {0, 0};
  // Printed pieces: `length` characters from `at` on.
  TextPosition at = {0, 0};
  int length = 0;
};

constexpr Piece setColour1() { return {PieceKind::setColour1}; }
// Runs of cells, given as (column, row) counted from 0.
constexpr Piece wallRunCharacterFirst(CellPosition from, CellPosition to) {
  return {PieceKind::wallRunCharacterFirst, from, to};
}
constexpr Piece wallRunAttributeFirst(CellPosition from, CellPosition to) {
  return {PieceKind::wallRunAttributeFirst, from, to};
}
constexpr Piece clearedRun(CellPosition from, CellPosition to) {
  return {PieceKind::clearedRun, from, to};
}
// Printed pieces, at a text position (row, column) counted from 1.
constexpr Piece printedWall(int row, int column, int length) {
  return {PieceKind::printedWall, {}, {}, {row, column}, length};
}
constexpr Piece printedGap(int row, int column, int length) {
  return {PieceKind::printedGap, {}, {}, {row, column}, length};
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
// The same two runs on every row from `firstRow` to `lastRow`, top to bottom; the runs
// are given on row 0.
constexpr Step onEveryRow(int firstRow, int lastRow, Piece left, Piece right) {
  for (Piece* piece : {&left, &right}) {
    piece->from.row += firstRow;
    piece->to.row += firstRow;
  }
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
    once(wallRunCharacterFirst({5, 6}, {35, 6})),
    once(wallRunAttributeFirst({5, 19}, {35, 19})),
};

// A bar on row 6 with a wall hanging from it down column 18, opened at rows 11 and 12.
constexpr Step kRooms4And9[] = {
    once(wallRunAttributeFirst({7, 6}, {32, 6})),
    once(wallRunAttributeFirst({18, 7}, {18, 22})),
    once(printedGap(12, 19, 4)),
    once(printedGap(13, 19, 4)),
};

// A bar across row 11, with a gap over columns 17 to 21.
constexpr Step kRoom5[] = {
    once(wallRunAttributeFirst({1, 11}, {16, 11})),
    once(wallRunAttributeFirst({22, 11}, {38, 11})),
};

// Two blocks over rows 6 to 19, the right one cut by a corridor on rows 11 and 12.
constexpr Step kRoom6[] = {
    onEveryRow(6, 19, wallRunCharacterFirst({6, 0}, {12, 0}),
               wallRunCharacterFirst({20, 0}, {33, 0})),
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
    once(wallRunCharacterFirst({5, 13}, {35, 13})),
    once(wallRunAttributeFirst({20, 5}, {20, 20})),
};

// A solid block over rows 4 to 21, columns 23 to 37: the whole area walled, then cleared
// up to column 22.
constexpr Step kRoom10[] = {
    onEveryRow(4, 21, wallRunAttributeFirst({2, 0}, {37, 0})),
    onEveryRow(4, 21, clearedRun({2, 0}, {22, 0})),
};

// The same with a narrower block, columns 31 to 37; room 2's V follows.
constexpr Step kRoom11Block[] = {
    onEveryRow(4, 21, wallRunAttributeFirst({2, 0}, {37, 0})),
    onEveryRow(4, 21, clearedRun({2, 0}, {30, 0})),
};

// Writes each cell of a run, from its first to its last, character and attribute in the
// order given.
void writeRun(TextScreen& screen, const Piece& run, bool characterFirst, int character,
              int attribute) {
  const int columnStep = run.to.column > run.from.column ? 1 : 0;
  const int rowStep = run.to.row > run.from.row ? 1 : 0;
  for (CellPosition cell = run.from; cell.column <= run.to.column && cell.row <= run.to.row;
       cell.column += columnStep, cell.row += rowStep) {
    const float address =
        cellAddress({static_cast<float>(cell.column), static_cast<float>(cell.row)});
    if (characterFirst) screen.pokeByte(address, character);
    screen.pokeByte(address + 1, attribute);
    if (!characterFirst) screen.pokeByte(address, character);
    if (columnStep == 0 && rowStep == 0) break;  // a run of one cell
  }
}

void drawPiece(TextScreen& screen, const Piece& piece) {
  switch (piece.kind) {
    case PieceKind::setColour1: screen.setColor(1); return;
    case PieceKind::wallRunCharacterFirst:
      writeRun(screen, piece, true, glyph::wall, attribute::wall);
      return;
    case PieceKind::wallRunAttributeFirst:
      writeRun(screen, piece, false, glyph::wall, attribute::wall);
      return;
    case PieceKind::clearedRun:
      writeRun(screen, piece, false, glyph::empty, kClearedAttribute);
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
  for (CellPosition* cell : {&piece.from, &piece.to}) {
    cell->row += rows;
    cell->column += columns;
  }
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
