#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/sdl/psf_font.h"
#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;
using testing::TempFile;

std::string failureOf(const std::vector<std::uint8_t>& bytes) {
  try {
    PsfFont::parse(bytes, "test.psf");
  } catch (const FontError& error) {
    return error.what();
  }
  return "no error";
}

TEST(PsfFont, Psf1GlyphPixelsLeftmostInTheTopBit) {
  const PsfFont font = PsfFont::parse(makePsf1(16, identityOrder()), "test.psf");
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 16);
  EXPECT_EQ(font.glyphCount(), 256u);
  for (const std::size_t glyph : {0u, 1u, 178u, 255u}) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(font.pixel(glyph, x, y), ((fixtureGlyphRow(glyph, y) >> (7 - x)) & 1) != 0)
            << "glyph " << glyph << " at " << x << "," << y;
      }
    }
  }
}

TEST(PsfFont, UnicodeTableFindsCodePage437GlyphsInAnyOrder) {
  std::vector<std::uint8_t> reversed(256);
  for (std::size_t i = 0; i < 256; ++i) reversed[i] = static_cast<std::uint8_t>(255 - i);
  const auto glyphs = PsfFont::parse(makePsf1(8, reversed), "test.psf").cp437Glyphs();
  for (std::size_t code = 1; code < 256; ++code) EXPECT_EQ(glyphs[code], 255 - code);
  EXPECT_EQ(glyphs[0], glyphs[32]) << "code 0 shows as a blank";
}

TEST(PsfFont, Psf2WideGlyphsAndUtf8TableWithSequences) {
  // Two glyphs 10 pixels wide, 2 rows: glyph 0 is "A" (with a sequence that is skipped),
  // glyph 1 is the smiling face of code 1.
  std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                     2,    0,    0,    0,    4, 0, 0, 0, 2,  0, 0, 0, 10, 0, 0, 0};
  const std::vector<std::uint8_t> glyphBits = {0x80, 0x40, 0x00, 0xC0, 0xFF, 0xC0, 0x00, 0x00};
  bytes.insert(bytes.end(), glyphBits.begin(), glyphBits.end());
  const std::vector<std::uint8_t> table = {'A', 0xFE, 'B', 0xCC, 0x81, 0xFF, 0xE2, 0x98, 0xBA, 0xFF};
  bytes.insert(bytes.end(), table.begin(), table.end());
  const PsfFont font = PsfFont::parse(bytes, "wide.psfu");
  EXPECT_EQ(font.width(), 10);
  EXPECT_TRUE(font.pixel(0, 0, 0));
  EXPECT_TRUE(font.pixel(0, 9, 0));
  EXPECT_FALSE(font.pixel(0, 1, 0));
  EXPECT_TRUE(font.pixel(0, 8, 1));
  EXPECT_TRUE(font.pixel(0, 9, 1));
  EXPECT_FALSE(font.pixel(0, 7, 1));
  const auto glyphs = font.cp437Glyphs();
  EXPECT_EQ(glyphs['A'], 0u);
  EXPECT_EQ(glyphs[1], 1u);
  EXPECT_EQ(glyphs['B'], 0u) << "B is only part of a sequence, so it falls back";
}

TEST(PsfFont, BadFilesAreNamedWithTheirFault) {
  std::vector<std::uint8_t> cut = makePsf1(16, identityOrder());
  cut.resize(1000);
  std::vector<std::uint8_t> noTable = {0x36, 0x04, 0x00, 16};
  noTable.resize(4 + 255 * 16);  // a 256-glyph font one glyph short
  std::vector<std::uint8_t> badPsf2 = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                                       1,    0,    0,    0,    3, 0, 0, 0, 2,  0, 0, 0, 10, 0, 0, 0};
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {{}, "the font test.psf is not a PSF1 or PSF2 console font"},
      {{'h', 'e', 'l', 'l', 'o'}, "the font test.psf is not a PSF1 or PSF2 console font"},
      {cut, "the font test.psf is cut short"},
      {noTable, "the font test.psf is cut short"},
      {badPsf2, "the font test.psf has a glyph size that does not add up"},
  };
  for (const auto& test : cases) EXPECT_EQ(failureOf(test.bytes), test.message);
}

TEST(PsfFont, LoadsGzipAndPlainFiles) {
  const std::vector<std::uint8_t> bytes = makePsf1(14, identityOrder());
  const TempFile plain(bytes);
  EXPECT_EQ(PsfFont::load(plain.path()).height(), 14);

  const TempFile packed({}, "font.psf.gz");
  gzFile out = gzopen(packed.path().c_str(), "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(out);
  const PsfFont font = PsfFont::load(packed.path());
  EXPECT_EQ(font.height(), 14);
  EXPECT_EQ(font.pixel(200, 3, 5), ((fixtureGlyphRow(200, 5) >> 4) & 1) != 0);
}

TEST(PsfFont, UnreadableFileNamesTheFileAndThePackageOfConsoleFonts) {
  const TempFile missing({}, "missing.psf");
  try {
    PsfFont::load(missing.path());
    FAIL() << "a missing font loaded";
  } catch (const FontError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read the font " + missing.path() + ": No such file or directory");
  }
  const std::string consoleFont = "/usr/share/consolefonts/glix-no-such-font.psf.gz";
  try {
    PsfFont::load(consoleFont);
    FAIL() << "a missing font loaded";
  } catch (const FontError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read the font " + consoleFont +
                  ": No such file or directory; it comes with Debian's console-data package "
                  "(apt-get install console-data)");
  }
  const TempFile notAFont({'n', 'o'});
  try {
    PsfFont::load(notAFont.path());
    FAIL() << "a non-font loaded";
  } catch (const FontError& error) {
    EXPECT_EQ(std::string(error.what()),
              "the font " + notAFont.path() + " is not a PSF1 or PSF2 console font");
  }
}

TEST(PsfFont, DefaultConsoleFontHasTheGamesGlyphs) {
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 16);
  ASSERT_TRUE(font.hasUnicodeTable());
  const auto glyphs = font.cp437Glyphs();
  // Head, mushroom, body, wall and full block: none may fall back to a stand-in glyph.
  for (const std::size_t code : {1u, 6u, 15u, 178u, 219u, 65u}) {
    EXPECT_EQ(glyphs[code], code) << "code " << code;
  }
  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) lit += font.pixel(glyphs[219], x, y) ? 1 : 0;
  }
  EXPECT_GE(lit, 8 * 14) << "the full block is nearly all lit";
}

}  // namespace
}  // namespace glix
