/*
 * Gathers the character codes the game draws and picks a font that has a glyph for each of them.
 * The code list is built at compile time, and loadGameFont() checks the font at the given path
 * against it, then the default one if the first falls short. A font is returned only when it lacks
 * none of the codes; otherwise they are named in the notice or the error.
 */
#include "platform/sdl/game_font.h"

#include <array>
#include <vector>

#include "console/cp437.h"
#include "game/cells.h"

namespace glix {

namespace {

constexpr int kMushroom = 6;  // the glyph every new game starts its mushrooms with
constexpr std::size_t kNamedAtMost = 12;

// Codes 32 to 126 fill the first 95 places and the glyphs the last 5; one more glyph needs a
// larger array, or the compile-time evaluation fails.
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

// "☺ (1), ♣ (6)", the characters as they should look and their codes.
std::string listOf(const std::vector<std::uint8_t>& codes) {
  std::string list;
  for (std::size_t i = 0; i < codes.size() && i < kNamedAtMost; ++i) {
    if (i > 0) list += ", ";
    appendGlyphUtf8(list, codes[i]);
    list += " (" + std::to_string(codes[i]) + ")";
  }
  // With 15 codes missing, 12 are named and the text ends in "and 3 more".
  if (codes.size() > kNamedAtMost) {
    list += " and " + std::to_string(codes.size() - kNamedAtMost) + " more";
  }
  return list;
}

}  // namespace

std::span<const std::uint8_t> gameCharacters() {
  return kGameCharacters;
}

PsfFont loadGameFont(const std::string& path, std::string& notice) {
  PsfFont font = PsfFont::load(path);
  const std::vector<std::uint8_t> missing = font.missingCodes(kGameCharacters);
  if (missing.empty()) return font;
  const std::string lacks = "the font " + path + " has no glyph for " + listOf(missing);
  if (path == kDefaultFontPath) throw FontError(lacks);
  // Loaded inside a lambda so that a failure here still reports what the first font lacked.
  PsfFont fallback = [&lacks] {
    try {
      return PsfFont::load(kDefaultFontPath);
    } catch (const FontError& error) {
      throw FontError(lacks + ", and the default font cannot stand in: " + error.what());
    }
  }();
  const std::vector<std::uint8_t> alsoMissing = fallback.missingCodes(kGameCharacters);
  if (!alsoMissing.empty()) {
    throw FontError(lacks + ", and the default font " + kDefaultFontPath + " has none for " +
                    listOf(alsoMissing));
  }
  notice = lacks + "; using the default font " + kDefaultFontPath;
  return fallback;
}

}  // namespace glix
