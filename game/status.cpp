#include "game/status.h"

#include <string>

#include "console/machine/conversions.h"
#include "game/cells.h"

namespace glix {

namespace {

constexpr int kStatusColour = 14;
constexpr int kPlainColour = 7;
// Thirty cursor-right moves from the home position reach row 1, column 31 without touching
// the score on the left half of the row.
const std::string kToRightHalf(30, '\x1c');
const std::string kToLivesLabel(17, ' ');
// The bar's fortieth cell is written directly: printing into the last column of row 25
// would start a new line there and scroll the whole screen up.
const std::string kBarExceptLastCell(39, static_cast<char>(glyph::block));
constexpr float kBarLastCellAddress = cellAddress({39, 24});

}  // namespace

void drawStatus(Game& game) {
  TextScreen& screen = game.screen();
  const GameState& state = game.state;
  screen.setColor(kStatusColour);
  screen.printText(kCursorHome);
  screen.printText("SCORE ");
  screen.printNumber(state.score);
  screen.newLine();
  screen.printText(kCursorHome);
  screen.printText(kToRightHalf);
  screen.printText("ROOM  ");
  screen.printNumber(state.room);
  // No line end: the mushroom count reaches row 2 through the line rules alone, whether
  // the room number has one digit (the label does not fit) or two (the row is full).
  screen.printText("MUSHROOMS ");
  screen.printNumber(state.mushroomsLeft);
  screen.printText(kToLivesLabel);
  screen.printText("LIVES ");
  screen.printNumber(state.lives);
  screen.newLine();
  screen.setColor(kPlainColour);
}

void drawBottomBar(Game& game) {
  TextScreen& screen = game.screen();
  const int colour = roundToInteger(game.state.bodyColor);
  screen.locate({25, 1});
  screen.setColor(colour);
  screen.printText(kBarExceptLastCell);
  screen.pokeByte(kBarLastCellAddress, glyph::block);
  screen.pokeByte(kBarLastCellAddress + 1, colour);
  screen.setColor(kPlainColour);
}

}  // namespace glix
