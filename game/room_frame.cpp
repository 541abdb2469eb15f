#include "game/room_frame.h"

#include "console/machine/conversions.h"
#include "game/cells.h"

namespace glix {

namespace {

struct WallLine {
  float firstAddress;
  float lastAddress;
  float addressStep;
};

// Top, bottom, left and right, each written from its first address to its last.
constexpr WallLine kFrame[] = {
    {cellAddress({0, 2}), cellAddress({39, 2}), kBytesPerCell},
    {cellAddress({0, 23}), cellAddress({39, 23}), kBytesPerCell},
    {cellAddress({0, 3}), cellAddress({0, 22}), kBytesPerRow},
    {cellAddress({39, 3}), cellAddress({39, 22}), kBytesPerRow},
};

// Top, bottom, left and right: the middle of each outer wall.
constexpr float kExitAddresses[] = {cellAddress({19, 2}), cellAddress({19, 23}),
                                    cellAddress({0, 12}), cellAddress({39, 12})};

}  // namespace

void drawFrame(Game& game) {
  TextScreen& screen = game.screen();
  for (const WallLine& line : kFrame) {
    for (float a = line.firstAddress; a <= line.lastAddress; a += line.addressStep) {
      screen.pokeByte(a + 1, attribute::wall);
      screen.pokeByte(a, glyph::wall);
    }
  }
}

void openExits(Game& game) {
  TextScreen& screen = game.screen();
  for (const float a : kExitAddresses) {
    screen.pokeByte(a, glyph::block);
    screen.pokeByte(a + 1, attribute::openExit);
  }
}

void placeFirstMushroom(Game& game) {
  TextScreen& screen = game.screen();
  // The column and row keep their fractions, so the address falls between cells and even on
  // attribute bytes; the direct access rounds it. No playfield cell carries attribute 32,
  // so a draw that lands on an attribute byte is always drawn again.
  float address = 0;
  do {
    // A braced list is evaluated in order: the column's random number is drawn first.
    const CellPlace place{36 * game.console.random(1) + 2, 18 * game.console.random(1) + 3};
    address = cellAddress(place);
  } while (screen.peekByte(address) != glyph::empty);
  // The attribute goes to the byte after the character actually written. Rounding the address
  // plus one on its own would split a mushroom whose address ends in exactly one half (742.5
  // writes the glyph at 742 but 743.5 rounds to 744), leaving the mushroom without its colour
  // and a stray glyph 5, a deadly obstacle, in the next cell.
  const float characterByte = roundToInteger(address);
  screen.pokeByte(characterByte, roundToInteger(game.state.mushroomGlyph));
  screen.pokeByte(characterByte + 1, attribute::mushroom);
}

}  // namespace glix
