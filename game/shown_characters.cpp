/*
 * Builds the table of character codes at compile time; gameCharacters hands out a view of that
 * static storage.
 */
#include "game/shown_characters.h"

#include <array>

#include "game/cells.h"

namespace glix {

namespace {

constexpr int kMushroom = 6;  // the glyph every new game starts its mushrooms with

// The size is 95 codes, 32 to 126, plus 5 glyphs; a sixth glyph without a larger size fails to
// compile.
constexpr std::array<std::uint8_t, 95 + 5> makeGameCharacters() {
  std::array<std::uint8_t, 95 + 5> codes{};
  std::size_t next = 0;
  for (int code = ' '; code <= '~'; ++code) codes[next++] = static_cast<std::uint8_t>(code);
  for (const int glyph : {glyph::head, kMushroom, glyph::body, glyph::wall, glyph::block}) {
    codes[next++] = static_cast<std::uint8_t>(glyph);
  }
  return codes;
}

constexpr auto kGameCharacters = makeGameCharacters();

}  // namespace

std::span<const std::uint8_t> gameCharacters() { return kGameCharacters; }

}  // namespace glix
