/*
 * Turns an icon's pixels into SVG text by joining equal neighbours in each row into runs and
 * collecting the runs of each colour into a single path.
 */
#include "tools/icon_svg.h"

#include <cstdio>
#include <map>

namespace glix {

namespace {

std::string hexColour(std::uint32_t pixel) {
  // Holds the hash sign, six digits and the closing null; the mask drops the alpha byte, so the
  // number cannot need more than six digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFFu));
  return text;
}

}  // namespace

std::string iconSvg(const IconPicture& icon) {
  // One path a colour, of each row's runs of it: far smaller than a square a pixel.
  std::map<std::uint32_t, std::string> runs;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size;) {
      const std::uint32_t colour = icon.pixels[static_cast<std::size_t>(y * icon.size + x)];
      int end = x + 1;
      while (end < icon.size &&
             icon.pixels[static_cast<std::size_t>(y * icon.size + end)] == colour) {
        ++end;
      }
      // A run of 3 pixels from x 2 in row 5 becomes M2 5h3v1h-3z, a closed rectangle one unit
      // high.
      runs[colour] += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
                      std::to_string(end - x) + "v1h-" + std::to_string(end - x) + "z";
      x = end;
    }
  }
  const std::string side = std::to_string(icon.size);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
      "\" shape-rendering=\"crispEdges\">\n";
  for (const auto& [colour, path] : runs) {
    svg += "<path fill=\"" + hexColour(colour) + "\" d=\"" + path + "\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace glix
