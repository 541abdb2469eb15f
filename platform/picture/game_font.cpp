/*
 * Loads a font and makes sure that it has the glyphs asked for, putting the default font in its
 * place when some are missing. A FontError ends the attempt when the default lacks glyphs too or
 * cannot be loaded.
 */
#include "platform/picture/game_font.h"

#include <vector>

#include "console/command_line/text_lines.h"
#include "console/machine/cp437.h"
#include "platform/picture/default_font.h"

namespace glix {

namespace {

constexpr std::size_t kNamedAtMost = 12;

// "☺ (1), ♣ (6)", the characters as they should look and their codes.
std::string listOf(const std::vector<std::uint8_t>& codes) {
  std::string list;
  for (std::size_t i = 0; i < codes.size() && i < kNamedAtMost; ++i) {
    if (i > 0) list += ", ";
    appendGlyphUtf8(list, codes[i]);
    list += " (" + std::to_string(codes[i]) + ")";
  }
  if (codes.size() > kNamedAtMost) {
    // With 15 codes, 12 are listed and " and 3 more" follows.
    list += " and " + std::to_string(codes.size() - kNamedAtMost) + " more";
  }
  return list;
}

}  // namespace

PsfFont loadGameFont(const std::string& path, std::span<const std::uint8_t> characters,
                     std::string& notice) {
  // A font that fails to load at all throws from here; the default stands in only for missing
  // glyphs.
  PsfFont font = PsfFont::load(path);
  const std::vector<std::uint8_t> missing = font.missingCodes(characters);
  if (missing.empty()) return font;
  const std::string lacks = "the font " + shown(path) + " has no glyph for " + listOf(missing);
  const std::string defaultPath = defaultFontPath();
  // The default font cannot stand in for itself.
  if (path == defaultPath) throw FontError(lacks);
  PsfFont fallback = [&lacks, &defaultPath] {
    try {
      return PsfFont::load(defaultPath);
    } catch (const FontError& error) {
      throw FontError(lacks + ", and the default font cannot stand in: " + error.what());
    }
  }();
  const std::vector<std::uint8_t> alsoMissing = fallback.missingCodes(characters);
  if (!alsoMissing.empty()) {
    throw FontError(lacks + ", and the default font " + defaultPath + " has none for " +
                    listOf(alsoMissing));
  }
  // Written only when the default font stands in; otherwise the caller's text stays as it was.
  notice = lacks + "; using the default font " + defaultPath;
  return fallback;
}

}  // namespace glix
