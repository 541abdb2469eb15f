#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace glix {

// The console font of Debian's console-data package: code page 437 with a Unicode table.
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";
inline constexpr const char* kConsoleFontDirectory = "/usr/share/consolefonts/";
inline constexpr const char* kFontPackage = "console-data";

// A font that cannot be read or makes no sense; the message names the file and what is wrong.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bitmap console font in the PSF1 or PSF2 format. Each glyph is `height` rows of
// `bytesPerRow` bytes, the leftmost pixel in the top bit of the first byte.
class PsfFont {
 public:
  // Reads the file, gzip-compressed or not. Throws FontError.
  static PsfFont load(const std::string& path);
  // Parses the bytes of an uncompressed file; `name` only goes into error messages.
  static PsfFont parse(std::span<const std::uint8_t> bytes, const std::string& name);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t glyphCount() const { return glyphCount_; }
  bool hasUnicodeTable() const { return !unicode_.empty(); }

  // Whether the pixel at (x, y) of a glyph is lit.
  bool pixel(std::size_t glyph, int x, int y) const;

  // The glyph that shows each code page 437 code, found through the font's Unicode table
  // when it has one, so that a font in another order still shows the right pictures.
  std::array<std::size_t, 256> cp437Glyphs() const;
  // Those of the code page 437 `codes` that the font's Unicode table does not list, which
  // would show a stand-in glyph. A font without a table is taken to be in code page 437
  // order and misses none.
  std::vector<std::uint8_t> missingCodes(std::span<const std::uint8_t> codes) const;

 private:
  std::size_t findGlyph(char32_t codePoint) const;  // glyphCount_ when absent

  int width_ = 0;
  int height_ = 0;
  int bytesPerRow_ = 0;
  std::size_t glyphCount_ = 0;
  std::vector<std::uint8_t> bitmaps_;
  // For each glyph, the code points it stands for (single code points only; sequences are
  // of no use to a code page 437 screen).
  std::vector<std::vector<char32_t>> unicode_;
};

}  // namespace glix
