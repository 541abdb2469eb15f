#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/machine/cp437.h"

namespace glix::testing {

// The rows of a made-up 8-pixel-wide glyph: a pattern unlike its neighbours', never all
// blank or all lit, so a wrong glyph, a shift or a mirror shows in the pixels.
inline std::uint8_t fixtureGlyphRow(std::size_t glyph, int y) {
  return static_cast<std::uint8_t>(((glyph * 7 + static_cast<std::size_t>(y) * 13) % 254) + 1);
}

// A PSF1 font of 256 glyphs, 8 pixels wide and `height` high. Glyph g stands for code page
// 437 code order[g], as its Unicode table says.
inline std::vector<std::uint8_t> makePsf1(int height, const std::vector<std::uint8_t>& order) {
  std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
  for (std::size_t glyph = 0; glyph < 256; ++glyph) {
    for (int y = 0; y < height; ++y) bytes.push_back(fixtureGlyphRow(glyph, y));
  }
  for (std::size_t glyph = 0; glyph < 256; ++glyph) {
    // Code 0 has no character of its own; console fonts list its blank as a narrow space.
    const char32_t codePoint = order[glyph] == 0 ? U'\u2008' : cp437ToUnicode(order[glyph]);
    bytes.push_back(static_cast<std::uint8_t>(codePoint & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(codePoint >> 8));
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
  }
  return bytes;
}

inline std::vector<std::uint8_t> identityOrder() {
  std::vector<std::uint8_t> order(256);
  for (std::size_t i = 0; i < 256; ++i) order[i] = static_cast<std::uint8_t>(i);
  return order;
}

// A file in a fresh temporary directory, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "font.psf") {
    char pattern[] = "/tmp/glix-window-XXXXXX";
    directory_ = mkdtemp(pattern);
    path_ = directory_ + "/" + name;
    if (!bytes.empty()) {
      std::FILE* file = std::fopen(path_.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
  }
  ~TempFile() {
    std::remove(path_.c_str());
    rmdir(directory_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace glix::testing
