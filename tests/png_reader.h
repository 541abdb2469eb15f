/*
 * Decodes a PNG file with libpng's simplified read API into a row-major vector of opaque pixels,
 * so that a test can look at single pixels by their coordinates.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glix::testing {

// A PNG file read back through libpng as 0xAARRGGBB pixels; empty, with `error` set, when it
// cannot be read.
struct ReadPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::string error;

  std::uint32_t at(int x, int y) const {
    // Unchecked: x must lie in 0 to width - 1 and y in 0 to height - 1, so look at error before
    // asking for a pixel.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline ReadPicture readPng(const std::string& path) {
  ReadPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    picture.error = image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    picture.error = image.message;
    png_image_free(&image);
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  // Three bytes make one pixel: 0x12, 0x34, 0x56 becomes 0xFF123456.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    picture.pixels.push_back(0xFF000000u | std::uint32_t{rgb[i]} << 16 |
                             std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return picture;
}

}  // namespace glix::testing
