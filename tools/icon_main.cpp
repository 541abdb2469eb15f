// glix-icon: the game's icon as a PNG file, drawn in the window's font (see icon_picture.h).
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/command_line/number_option.h"
#include "game/shown_characters.h"
#include "platform/picture/game_font.h"
#include "platform/picture/png_file.h"
#include "tools/icon_picture.h"
#include "tools/icon_svg.h"

namespace {

constexpr const char* kUsage = "usage: glix-icon [--maskable] SIZE FILE | --svg FILE";

// The scalable icon: the 4x4 cells at one screen pixel a pixel, as an SVG picture.
int writeSvg(const char* file) {
  try {
    std::string notice;
    const glix::PsfFont font =
        glix::loadGameFont(glix::kDefaultFontPath, glix::gameCharacters(), notice);
    // Four cells of the font's height make iconPicture choose its 4x4 layout at scale 1: a font 16
    // pixels high gives size 64, and 64 / (4 * 16) is 1.
    const std::optional<glix::IconPicture> icon = glix::iconPicture(font, 4 * font.height());
    if (!icon) throw std::runtime_error("the font's cells are not square on the screen");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << glix::iconSvg(*icon);
    // Closing flushes the buffered text, so the test below also catches a write that fails only at
    // the end. A failed open shows there too, because the stream keeps its failed state through
    // the output.
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + file);
  } catch (const std::runtime_error& error) {
    std::cerr << "glix-icon: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage << "\n";
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--svg") return writeSvg(argv[2]);
  // --maskable: the icon inside the circle that launchers keep of it (see icon_picture.h).
  const bool maskable = argc == 4 && std::string(argv[1]) == "--maskable";
  // An argc of 3 means SIZE FILE here, since --svg has already returned; 4 is accepted only with
  // --maskable first. Wrong usage ends with 2, a caught runtime error with 1.
  if (argc != 3 && !maskable) {
    std::cerr << "glix-icon: needs a size and a file name\n" << kUsage << "\n";
    return 2;
  }
  const std::string sizeText = argv[maskable ? 2 : 1];
  const char* const file = argv[maskable ? 3 : 2];
  const std::optional<std::int64_t> size =
      glix::parseWholeNumber(sizeText, {1, glix::kLargestIcon});
  try {
    std::string notice;
    const glix::PsfFont font =
        glix::loadGameFont(glix::kDefaultFontPath, glix::gameCharacters(), notice);
    std::optional<glix::IconPicture> icon;
    if (size) {
      const int pixels = static_cast<int>(*size);
      icon = maskable ? glix::maskableIconPicture(font, pixels) : glix::iconPicture(font, pixels);
    }
    // When the size text gives no number, icon stays empty, so that case shares this message with
    // a size the font cannot give. The 85 follows from 48, the smallest three-cell side in a font
    // 16 pixels high: 50 * 48 * 48 = 115200 is within 16 * 85 * 85 = 115600 but above 16 * 84 * 84
    // = 112896.
    if (!icon) {
      std::cerr << "glix-icon: the size must be "
                << (maskable ? "from 85 up to 1024 pixels" : glix::kIconSizes) << " in the font "
                << glix::kDefaultFontPath << ", not '" << sizeText << "'\n";
      return 2;
    }
    glix::writePng(file, {icon->pixels, icon->size, icon->size});
  } catch (const std::runtime_error& error) {
    std::cerr << "glix-icon: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
