#include "tools/icon_picture.h"

#include <array>
#include <string_view>

#include "console/machine/text_screen.h"
#include "game/cells.h"
#include "game/flow.h"
#include "platform/picture/screen_picture.h"

namespace glix {

namespace {

// The cells of each layout, row by row from the top left: H the head, B the body (oldest
// cell first along the curl, the head last), M a mushroom.
constexpr std::array<std::string_view, 3> kThreeCells = {"BH.", "B.M", "BBB"};
constexpr std::array<std::string_view, 4> kFourCells = {"BBBH", "B...", "B.M.", "BBBB"};

// N counts both rows and columns, so a layout has to be square with strings of exactly N
// characters. A '.' takes the default case and writes the empty glyph with attribute 0.
template <std::size_t N>
void putLayout(TextScreen& screen, const std::array<std::string_view, N>& layout) {
  for (std::size_t row = 0; row < N; ++row) {
    for (std::size_t column = 0; column < N; ++column) {
      int character = glyph::empty;
      int colour = 0;
      switch (layout[row][column]) {
        case 'H':
          character = glyph::head;
          colour = attribute::head;
          break;
        case 'B':
          character = glyph::body;
          colour = static_cast<int>(kFirstBodyColor);
          break;
        case 'M':
          character = static_cast<int>(kNewGameMushroomGlyph);
          colour = attribute::mushroom;
          break;
        default: break;
      }
      const float address = cellAddress({static_cast<float>(column), static_cast<float>(row)});
      screen.pokeByte(address, character);
      screen.pokeByte(address + 1, colour);
    }
  }
}

// `large` made `factor` times smaller, each pixel the mean of the factor x factor it covers,
// channel by channel.
IconPicture averagedDown(const IconPicture& large, int factor) {
  const int size = large.size / factor;
  IconPicture icon{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
  const int count = factor * factor;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy) {
          for (int dx = 0; dx < factor; ++dx) {
            const std::size_t at =
                static_cast<std::size_t>((y * factor + dy) * large.size + x * factor + dx);
            sum += static_cast<int>((large.pixels[at] >> shift) & 0xFFu);
          }
        }
        pixel |= static_cast<std::uint32_t>((sum + count / 2) / count) << shift;
      }
      icon.pixels[static_cast<std::size_t>(y * size + x)] = pixel;
    }
  }
  return icon;
}

}  // namespace

std::optional<IconPicture> iconPicture(const PsfFont& font, int size) {
  const int cellSize = font.height();
  if (font.width() * 2 != cellSize || size <= 0 || size > kLargestIcon) return std::nullopt;
  // Smaller than three cells of whole screen pixels (a menu's 16 and 32): the three cells
  // drawn at one or two screen pixels a pixel, and averaged down.
  const int smallest = 3 * cellSize;
  if (size < smallest) {
    for (const int large : {smallest, 2 * smallest}) {
      if (large % size == 0) return averagedDown(*iconPicture(font, large), large / size);
    }
    return std::nullopt;
  }
  int cells = 0;
  if (size % (4 * cellSize) == 0) {
    cells = 4;
  } else if (size % (3 * cellSize) == 0) {
    cells = 3;
  } else {
    return std::nullopt;
  }
  TextScreen screen;
  screen.setWidth(40);
  if (cells == 4) {
    putLayout(screen, kFourCells);
  } else {
    putLayout(screen, kThreeCells);
  }
  ScreenPicture picture(font);
  picture.draw(screen);

  const int scale = size / (cells * cellSize);
  IconPicture icon{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
  const auto& pixels = picture.pixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      icon.pixels[static_cast<std::size_t>(y * size + x)] =
          pixels[static_cast<std::size_t>(y / scale * picture.pictureWidth() + x / scale)];
    }
  }
  return icon;
}

std::optional<IconPicture> maskableIconPicture(const PsfFont& font, int size) {
  if (size <= 0 || size > kLargestIcon) return std::nullopt;
  // A square of side s fits the circle of diameter 4/5 size when s * sqrt(2) <= 4/5 size,
  // that is when 50 s^2 <= 16 size^2.
  // Of whole screen pixels only: a launcher's icon is never a menu's averaged-down one.
  std::optional<IconPicture> inner;
  for (int side = size; side >= 3 * font.height() && !inner; --side) {
    if (50 * side * side <= 16 * size * size) inner = iconPicture(font, side);
  }
  if (!inner) return std::nullopt;
  constexpr std::uint32_t kScreenBlack = 0xFF000000u;
  IconPicture icon{size,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), kScreenBlack)};
  const int offset = (size - inner->size) / 2;
  for (int y = 0; y < inner->size; ++y) {
    for (int x = 0; x < inner->size; ++x) {
      icon.pixels[static_cast<std::size_t>((y + offset) * size + x + offset)] =
          inner->pixels[static_cast<std::size_t>(y * inner->size + x)];
    }
  }
  return icon;
}

}  // namespace glix
