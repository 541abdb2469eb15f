/*
 * Decodes PSF1 and PSF2 console fonts from memory and answers which glyph shows a given character.
 * Parsing reads through a bounds-checked reader, settles the glyph size and count from the header,
 * copies the bitmaps, then walks the optional Unicode table that follows them. The lookups search
 * that table; without one, character codes serve directly as glyph numbers.
 */
#include "platform/picture/psf_font.h"

#include <cstring>

#include "console/command_line/text_lines.h"
#include "console/machine/cp437.h"
#include "console/machine/utf8.h"

namespace glix {

namespace {

constexpr int kMaxGlyphWidth = 64;
constexpr int kMaxGlyphHeight = 128;
// Console fonts have 256 or 512 glyphs, a few thousand at most; a larger count is a broken or
// crafted file, and only makes the mapping to code page 437 slow.
constexpr std::uint32_t kMaxGlyphs = 65536;

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// Reads little-endian numbers from the font's bytes, throwing FontError instead of running past
// the end. It holds a view and a reference, so both the bytes and the name must outlive it.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& name)
      : bytes_(bytes), name_(name) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw FontError("the font " + shown(name_) + " " + what);
  }
  void need(std::size_t offset, std::size_t count) const {
    // Subtracting, rather than adding offset and count, keeps huge values from a header from
    // wrapping around. With 10 bytes, offset 8 and count 4, 4 exceeds the 2 left and the read
    // fails.
    if (offset > bytes_.size() || count > bytes_.size() - offset) fail("is cut short");
  }
  std::uint8_t byte(std::size_t offset) const {
    need(offset, 1);
    return bytes_[offset];
  }
  std::uint16_t u16(std::size_t offset) const {
    need(offset, 2);
    return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }
  std::uint32_t u32(std::size_t offset) const {
    need(offset, 4);
    return static_cast<std::uint32_t>(bytes_[offset]) |
           static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
  }
  std::span<const std::uint8_t> slice(std::size_t offset, std::size_t count) const {
    need(offset, count);
    return bytes_.subspan(offset, count);
  }
  std::size_t size() const { return bytes_.size(); }
  bool startsWith(std::span<const std::uint8_t> magic) const {
    return bytes_.size() >= magic.size() &&
           std::memcmp(bytes_.data(), magic.data(), magic.size()) == 0;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
};

// One code point of UTF-8 at `offset`, which moves past it; 0xFFFD for malformed bytes.
char32_t readUtf8(const Reader& in, std::size_t& offset) {
  std::size_t taken = 0;
  // The decoder gets everything up to the end of the file, and reports in `taken` how far to move
  // on.
  const auto codePoint = decodeUtf8(in.slice(offset, in.size() - offset), taken);
  if (!codePoint) in.fail("is cut short");
  offset += taken;
  return *codePoint;
}

}  // namespace

PsfFont PsfFont::parse(std::span<const std::uint8_t> bytes, const std::string& name) {
  const Reader in(bytes, name);
  PsfFont font;
  std::size_t glyphBytes = 0;
  std::size_t glyphsAt = 0;
  std::size_t tableAt = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (in.startsWith(kPsf1Magic)) {
    const std::uint8_t mode = in.byte(2);
    font.width_ = 8;
    font.height_ = in.byte(3);
    font.glyphCount_ = (mode & kPsf1Has512) != 0 ? 512 : 256;
    // Either flag means that a table follows the bitmaps.
    hasTable = (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0;
    glyphBytes = static_cast<std::size_t>(font.height_);
    glyphsAt = 4;
  } else if (in.startsWith(kPsf2Magic)) {
    psf2 = true;
    const std::uint32_t headerSize = in.u32(8);
    const std::uint32_t flags = in.u32(12);
    const std::uint32_t count = in.u32(16);
    const std::uint32_t charSize = in.u32(20);
    const std::uint32_t height = in.u32(24);
    const std::uint32_t width = in.u32(28);
    if (width == 0 || width > kMaxGlyphWidth || height == 0 || height > kMaxGlyphHeight) {
      in.fail("has glyphs of an unusable size");
    }
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    // Rows are padded to whole bytes, so a glyph 12 wide and 24 high takes 24 * 2 = 48 bytes.
    if (charSize != height * ((width + 7) / 8)) in.fail("has a glyph size that does not add up");
    if (count > kMaxGlyphs) {
      in.fail("has " + std::to_string(count) + " glyphs; a console font has at most " +
              std::to_string(kMaxGlyphs));
    }
    // A glyph takes at least one byte, so there cannot be more glyphs than bytes in the file.
    if (count == 0 || count > bytes.size()) in.fail("has an impossible number of glyphs");
    font.glyphCount_ = count;
    hasTable = (flags & kPsf2HasTable) != 0;
    glyphBytes = charSize;
    // The bitmaps start where the header says it ends, so a header longer than the fields read
    // here is skipped.
    glyphsAt = headerSize;
  } else {
    in.fail("is not a PSF1 or PSF2 console font");
  }
  // PSF1 gives its height as one unchecked byte, from 0 to 255; the PSF2 height has already been
  // tested.
  if (font.height_ == 0 || font.height_ > kMaxGlyphHeight) in.fail("has glyphs of no height");
  font.bytesPerRow_ = (font.width_ + 7) / 8;
  // The limits above keep this product at 65536 * 1024 bytes or less, so it cannot overflow; the
  // slice then fails if the file holds fewer.
  const auto bitmaps = in.slice(glyphsAt, font.glyphCount_ * glyphBytes);
  font.bitmaps_.assign(bitmaps.begin(), bitmaps.end());
  tableAt = glyphsAt + bitmaps.size();

  if (hasTable) {
    // One entry per glyph, even if it stays empty: a non-empty outer vector is what marks the font
    // as having a table.
    font.unicode_.resize(font.glyphCount_);
    std::size_t offset = tableAt;
    for (std::size_t glyph = 0; glyph < font.glyphCount_; ++glyph) {
      // Each glyph's entry lists single code points, then perhaps sequences, up to a separator.
      // Once a sequence starts, the rest of the entry is still read, to find the separator, but
      // not stored.
      bool inSequence = false;
      for (;;) {
        char32_t codePoint = 0;
        if (psf2) {
          const std::uint8_t lead = in.byte(offset);
          // The bytes 0xFF and 0xFE never occur in UTF-8, so they can be told from text before
          // decoding.
          if (lead == kPsf2Separator || lead == kPsf2SequenceStart) {
            ++offset;
            if (lead == kPsf2Separator) break;
            inSequence = true;
            continue;
          }
          codePoint = readUtf8(in, offset);
        } else {
          const std::uint16_t value = in.u16(offset);
          offset += 2;
          if (value == kPsf1Separator) break;
          if (value == kPsf1SequenceStart) {
            inSequence = true;
            continue;
          }
          codePoint = value;
        }
        if (!inSequence) font.unicode_[glyph].push_back(codePoint);
      }
    }
  } else if (font.glyphCount_ < 256) {
    // Without a table, codes 0 to 255 are used as glyph numbers, so a smaller font would be
    // indexed past its last glyph.
    in.fail("has fewer than 256 glyphs and no Unicode table");
  }
  return font;
}

// Nothing is checked here: the glyph and coordinates must lie within the font. In an 8x16 font,
// glyph 65 at x 2, y 3 is byte 65 * 16 + 3 = 1043, mask 0x20.
bool PsfFont::pixel(std::size_t glyph, int x, int y) const {
  const std::size_t row = glyph * static_cast<std::size_t>(height_ * bytesPerRow_) +
                          static_cast<std::size_t>(y * bytesPerRow_ + x / 8);
  return (bitmaps_[row] & (0x80 >> (x % 8))) != 0;
}

// A linear search in which the lowest-numbered glyph wins when several list the same code point.
// The result for an absent one is not a valid glyph number, so callers compare it with glyphCount_
// before use.
std::size_t PsfFont::findGlyph(char32_t codePoint) const {
  for (std::size_t glyph = 0; glyph < unicode_.size(); ++glyph) {
    for (const char32_t mapped : unicode_[glyph]) {
      if (mapped == codePoint) return glyph;
    }
  }
  return glyphCount_;
}

std::vector<std::uint8_t> PsfFont::missingCodes(std::span<const std::uint8_t> codes) const {
  std::vector<std::uint8_t> missing;
  if (!hasUnicodeTable()) return missing;
  for (const std::uint8_t code : codes) {
    // Code 0 is looked up as a space, just as in cp437Glyphs, so both agree on what is missing.
    const char32_t wanted = code == 0 ? U' ' : cp437ToUnicode(code);
    if (findGlyph(wanted) == glyphCount_) missing.push_back(code);
  }
  return missing;
}

std::array<std::size_t, 256> PsfFont::cp437Glyphs() const {
  std::array<std::size_t, 256> glyphs{};
  if (!hasUnicodeTable()) {
    // Without a table the font can only be taken to be in code page 437 order.
    for (std::size_t code = 0; code < glyphs.size(); ++code) glyphs[code] = code;
    return glyphs;
  }
  std::size_t fallback = findGlyph(0xFFFD);
  if (fallback == glyphCount_) fallback = findGlyph('?');
  if (fallback == glyphCount_) fallback = 0;
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    // Code 0 is a blank cell on the PC; fonts list it under various spaces, if at all.
    const char32_t wanted = code == 0 ? U' ' : cp437ToUnicode(static_cast<std::uint8_t>(code));
    const std::size_t found = findGlyph(wanted);
    glyphs[code] = found == glyphCount_ ? fallback : found;
  }
  return glyphs;
}

}  // namespace glix
