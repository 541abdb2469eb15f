// The simulator's `png` against the screen it shows: every pixel of every cell is the glyph
// of the window's font in the cell's colours, at the picture's size.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/machine/cp437.h"
#include "console/machine/utf8.h"
#include "platform/picture/psf_font.h"
#include "png_reader.h"
#include "tools/simulator.h"
#include "window_fixture.h"

namespace glix::sim {
namespace {

using glix::testing::ReadPicture;
using glix::testing::readPng;
using glix::testing::TempFile;

// The PC's text colours, written out independently of the picture's table.
constexpr std::uint32_t kPcColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

struct ShownCell {
  std::uint8_t character;
  std::uint8_t attribute;
};

struct SimRun {
  int status;
  std::string output;
};

SimRun simulate(const std::string& script) {
  auto parsed = parseScript(script);
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {2, {}};
  }
  std::ostringstream out;
  Simulator simulator(std::get<std::vector<ScriptLine>>(std::move(parsed)), out,
                      kDefaultWaitCountNs);
  const int status = simulator.run();
  return {status, out.str()};
}

// The cells as `screen` (25 rows of UTF-8 glyphs) and `attrs` (25 rows of hex) print them.
std::vector<ShownCell> cellsOf(const std::string& output) {
  std::istringstream lines(output);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  EXPECT_EQ(rows.size(), 50u) << output;
  std::vector<ShownCell> cells;
  for (std::size_t row = 0; row < 25 && rows.size() == 50; ++row) {
    const std::string& text = rows[row];
    std::istringstream attributes(rows[25 + row]);
    std::size_t at = 0;
    for (int column = 0; column < 40; ++column) {
      std::size_t taken = 0;
      const auto bytes =
          std::span(reinterpret_cast<const std::uint8_t*>(text.data()) + at, text.size() - at);
      const char32_t codePoint = decodeUtf8(bytes, taken).value_or(U'?');
      at += taken;
      std::string hex;
      attributes >> hex;
      cells.push_back({codePoint == U' ' ? std::uint8_t{32} : unicodeToCp437(codePoint),
                       static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16))});
    }
  }
  return cells;
}

class SimPngTest : public ::testing::Test {
 protected:
  // Checks each 16x16 cell of the picture against its glyph in the font, doubled in width,
  // in its foreground over its background; returns the lit pixels seen.
  int expectCells(const ReadPicture& picture, const std::vector<ShownCell>& cells) {
    const auto glyphs = font.cp437Glyphs();
    int lit = 0;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 40; ++column) {
        const ShownCell cell = cells[static_cast<std::size_t>(row * 40 + column)];
        const std::uint32_t foreground = kPcColours[cell.attribute & 0x0F];
        const std::uint32_t background = kPcColours[(cell.attribute >> 4) & 0x07];
        for (int y = 0; y < 16; ++y) {
          for (int x = 0; x < 16; ++x) {
            const bool on = font.pixel(glyphs[cell.character], x / 2, y);
            lit += on && foreground != background ? 1 : 0;
            const std::uint32_t shown = picture.at(column * 16 + x, row * 16 + y);
            if (shown != (on ? foreground : background)) {
              ADD_FAILURE() << "cell " << column << "," << row << " (code " << +cell.character
                            << ", attribute " << +cell.attribute << ") pixel " << x << "," << y
                            << ": " << std::hex << shown;
              return lit;
            }
          }
        }
      }
    }
    return lit;
  }

  const PsfFont font = PsfFont::load(kDefaultFontPath);
  TempFile file{{}, "screen.png"};
};

TEST_F(SimPngTest, ThePictureIsTheScreenInTheWindowsFontAndColours) {
  struct Case {
    const char* name;
    const char* script;
    const char* shown;  // a text that must be in the picture, on a cell of its colour
  };
  const Case cases[] = {
      {"title", "until Welcome to\nrun 1500\n", "Welcome to"},
      {"room in play", "key 1 k\nuntil GET READY !\nticks 12\n", "MUSHROOMS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimRun run = simulate(std::string(c.script) + "png " + file.path() + "\nscreen\nattrs\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const ReadPicture picture = readPng(file.path());
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);
    const std::vector<ShownCell> cells = cellsOf(run.output);
    ASSERT_EQ(cells.size(), 1000u);
    // The text is on the screen, so the picture cannot be all background.
    EXPECT_NE(run.output.find(c.shown), std::string::npos);
    EXPECT_GT(expectCells(picture, cells), 200);
  }
}

TEST_F(SimPngTest, APictureThatCannotBeWrittenStopsTheScriptWithStatus2) {
  const SimRun run = simulate("until Welcome to\npng /nonexistent/folder/x.png\nscreen\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output,
            "glix-sim: line 2: cannot write /nonexistent/folder/x.png: No such file or "
            "directory\n");
}

}  // namespace
}  // namespace glix::sim
