/*
 * Checks how console font bytes become glyph pixels, how a font's Unicode table is turned into a
 * glyph number for each code page 437 code, and what is said when a font cannot be used. The
 * parser tests feed byte vectors built in memory straight to the parser, while the loading tests
 * put real files, pipes and links on disk first. Fixture rows are computed from glyph and row
 * number, so expected pixels are worked out afresh, not stored. The last two tests also need the
 * default console font installed on the machine.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "game/shown_characters.h"
#include "odd_files.h"
#include "platform/picture/game_font.h"
#include "platform/picture/psf_font.h"
#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;
using testing::TempFile;

// Turns a parse into text that can be compared: the error's message, or "no error" when the bytes
// are accepted, so a wrongly accepted font shows up as a plain mismatch. An exception of another
// type is not caught here and fails the calling test.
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
        // Column x is bit 7 - x of the row. Glyph 1, row 0 is 1 * 7 + 0 + 1 = 8, binary 00001000,
        // so only x = 4 is lit.
        EXPECT_EQ(font.pixel(glyph, x, y), ((fixtureGlyphRow(glyph, y) >> (7 - x)) & 1) != 0)
            << "glyph " << glyph << " at " << x << "," << y;
      }
    }
  }
}

TEST(PsfFont, UnicodeTableFindsCodePage437GlyphsInAnyOrder) {
  std::vector<std::uint8_t> reversed(256);
  // Glyph i stands for code 255 - i, so 'A' (65) sits at glyph 190. A parser that took position
  // for code would fail here.
  for (std::size_t i = 0; i < 256; ++i) reversed[i] = static_cast<std::uint8_t>(255 - i);
  const auto glyphs = PsfFont::parse(makePsf1(8, reversed), "test.psf").cp437Glyphs();
  // Code 0 is left out because the fixture lists it as U+2008; it is expected to share the glyph
  // of the space, 223 in this order.
  for (std::size_t code = 1; code < 256; ++code) EXPECT_EQ(glyphs[code], 255 - code);
  EXPECT_EQ(glyphs[0], glyphs[32]) << "code 0 shows as a blank";
}

TEST(PsfFont, Psf2WideGlyphsAndUtf8TableWithSequences) {
  // Two glyphs 10 pixels wide, 2 rows: glyph 0 is "A" (with a sequence that is skipped),
  // glyph 1 is the smiling face of code 1.
  std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1,  0, 0, 0,
                                     2,    0,    0,    0,    4, 0, 0, 0, 2,  0, 0, 0, 10, 0, 0, 0};
  // A 10-pixel row takes two bytes, with the last six bits as padding. Glyph 0 has 0x80 0x40,
  // which lights x = 0 and x = 9, then 0x00 0xC0, which lights x = 8 and x = 9.
  const std::vector<std::uint8_t> glyphBits = {0x80, 0x40, 0x00, 0xC0, 0xFF, 0xC0, 0x00, 0x00};
  bytes.insert(bytes.end(), glyphBits.begin(), glyphBits.end());
  // 0xFF ends a glyph's entry and 0xFE starts a sequence; neither byte occurs in valid UTF-8. 'B'
  // with 0xCC 0x81 is one combined character, so it must not claim plain 'B' for glyph 0. 0xE2
  // 0x98 0xBA is U+263A.
  const std::vector<std::uint8_t> table = {'A',  0xFE, 'B',  0xCC, 0x81,
                                           0xFF, 0xE2, 0x98, 0xBA, 0xFF};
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
  // The glyphs alone need 4 + 256 * 16 = 4100 bytes, so the data ends inside glyph 62, well before
  // the Unicode table.
  cut.resize(1000);
  std::vector<std::uint8_t> noTable = {0x36, 0x04, 0x00, 16};
  noTable.resize(4 + 255 * 16);  // a 256-glyph font one glyph short
  // 4,000,000 one-byte glyphs, each present in the file: far more than any console font.
  std::vector<std::uint8_t> huge = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                                    0x00, 0x09, 0x3D, 0x00, 1, 0, 0, 0, 1,  0, 0, 0, 8, 0, 0, 0};
  // The header's count is 0x003D0900 = 4,000,000. With all the glyph bytes there, the length is
  // right and only the limit on glyphs can refuse the font.
  huge.resize(32 + 4'000'000, 0x18);
  // The header gives 3 bytes per glyph, but 2 rows of 10 pixels need 2 * 2 = 4. No glyph bytes
  // follow either, so the expected message also fixes that the size is checked before the length.
  std::vector<std::uint8_t> badPsf2 = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0,  0, 32, 0, 0,
                                       0,    0,    0,    0,    0, 1, 0,  0, 0,  3, 0,
                                       0,    0,    2,    0,    0, 0, 10, 0, 0,  0};
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {{}, "the font test.psf is not a PSF1 or PSF2 console font"},
      {{'h', 'e', 'l', 'l', 'o'}, "the font test.psf is not a PSF1 or PSF2 console font"},
      {cut, "the font test.psf is cut short"},
      {noTable, "the font test.psf is cut short"},
      {badPsf2, "the font test.psf has a glyph size that does not add up"},
      {huge, "the font test.psf has 4000000 glyphs; a console font has at most 65536"},
  };
  for (const auto& test : cases) EXPECT_EQ(failureOf(test.bytes), test.message);
}

TEST(PsfFont, LoadsGzipAndPlainFiles) {
  const std::vector<std::uint8_t> bytes = makePsf1(14, identityOrder());
  const TempFile plain(bytes);
  EXPECT_EQ(PsfFont::load(plain.path()).height(), 14);

  // Given no bytes, TempFile makes only the folder and the name; gzopen creates the file, and the
  // destructor still removes it.
  const TempFile packed({}, "font.psf.gz");
  gzFile out = gzopen(packed.path().c_str(), "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  // Closing writes out what zlib still buffers, so it has to come before the load.
  gzclose(out);
  const PsfFont font = PsfFont::load(packed.path());
  EXPECT_EQ(font.height(), 14);
  // x = 3 is bit 4. Row 5 of glyph 200 is (1400 + 65) % 254 + 1 = 196, whose bit 4 is clear, so
  // the pixel is expected unlit.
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
  // A missing file in the system's console font folder gets the package hint as well, unlike the
  // missing temporary file above.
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
  // This file can be read, so the failure comes from parsing, and the message must carry the full
  // path.
  const TempFile notAFont({'n', 'o'});
  try {
    PsfFont::load(notAFont.path());
    FAIL() << "a non-font loaded";
  } catch (const FontError& error) {
    EXPECT_EQ(std::string(error.what()),
              "the font " + notAFont.path() + " is not a PSF1 or PSF2 console font");
  }
}

TEST(PsfFont, AFileThatIsNoFontFileIsRefusedBeforeItIsRead) {
  // A FIFO once held the start for ever, and a link to /dev/zero read until the limit.
  const testing::OddFiles files;
  // The size is shifted as off_t because 3 << 30 does not fit a 32-bit int. The link is judged by
  // its target, a device.
  const std::pair<std::string, std::string> cases[] = {
      {files.fifo("font.psf"), "it is not a regular file"},
      {files.link("zero.psf", "/dev/zero"), "it is not a regular file"},
      {files.folderIn("fonts"), "it is a directory"},
      {files.sparse("huge.psf.gz", off_t{3} << 30),
       "it is larger than 8388608 bytes, far too large for a console font"},
  };
  for (const auto& [path, why] : cases) {
    try {
      PsfFont::load(path);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << path << " loaded";
    } catch (const FontError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot read the font " + path + ": " + why);
    }
  }
}

TEST(PsfFont, DefaultConsoleFontHasTheGamesGlyphs) {
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 16);
  // Without a table, glyphs are taken in code page 437 order, and the comparison of glyph with
  // code below would prove nothing.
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
  // At least 112 of the 128 pixels must be lit, which leaves room for a block that stops short of
  // the cell's edge.
  EXPECT_GE(lit, 8 * 14) << "the full block is nearly all lit";
  EXPECT_EQ(font.missingCodes(gameCharacters()), std::vector<std::uint8_t>{});
}

TEST(GameFont, AFontWithoutTheGamesGlyphsGivesWayToTheDefaultAndSaysWhichAreMissing) {
  std::vector<std::uint8_t> noHeadNorWall = identityOrder();
  // The glyph stays but now claims 'A' too, so code 1 has no entry in the table; a repeated entry
  // is no fault in itself.
  noHeadNorWall[1] = 'A';
  noHeadNorWall[178] = 'A';
  std::vector<std::uint8_t> onlyA(256, 'A');
  std::vector<std::uint8_t> noSmallLetters = identityOrder();
  for (std::size_t code = 'a'; code <= 'z'; ++code) noSmallLetters[code] = 'A';
  const std::string instead = "; using the default font /usr/share/consolefonts/default8x16.psf.gz";
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string notice;  // with the file's name in front; empty when the font is used
  } cases[] = {
      {"every glyph", makePsf1(14, identityOrder()), ""},
      {"no Unicode table, so code page 437 order",
       [] {
         std::vector<std::uint8_t> bytes = makePsf1(14, identityOrder());
         // Clears the flag that announces a Unicode table; the resize then drops the table's
         // bytes, leaving 4 + 256 * 14 = 3588.
         bytes[2] = 0x00;
         bytes.resize(4 + 256 * 14);
         return bytes;
       }(),
       ""},
      {"no head nor wall", makePsf1(14, noHeadNorWall),
       " has no glyph for \u263A (1), \u2593 (178)" + instead},
      {"no small letters", makePsf1(14, noSmallLetters),
       " has no glyph for a (97), b (98), c (99), d (100), e (101), f (102), g (103), h (104), "
       "i (105), j (106), k (107), l (108) and 14 more" +
           instead},
      {"a single glyph", makePsf1(14, onlyA),
       " has no glyph for   (32), ! (33), \" (34), # (35), $ (36), % (37), & (38), ' (39), "
       "( (40), ) (41), * (42), + (43) and 87 more" +
           instead},
  };
  for (const auto& test : cases) {
    const TempFile file(test.bytes);
    std::string notice;
    // The test fonts are 14 high and the default is 16, so the height alone tells which one came
    // back. A notice names at most twelve missing characters and counts the rest: 26 small letters
    // give 12 and "14 more".
    const PsfFont font = loadGameFont(file.path(), gameCharacters(), notice);
    if (test.notice.empty()) {
      EXPECT_EQ(notice, "") << test.what;
      EXPECT_EQ(font.height(), 14) << test.what << ": the font asked for is used";
    } else {
      EXPECT_EQ(notice, "the font " + file.path() + test.notice) << test.what;
      EXPECT_EQ(font.height(), 16) << test.what << ": the default font stands in";
      EXPECT_EQ(font.missingCodes(gameCharacters()), std::vector<std::uint8_t>{}) << test.what;
    }
  }
}

}  // namespace
}  // namespace glix
