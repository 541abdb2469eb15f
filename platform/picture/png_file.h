#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "console/command_line/file_descriptor.h"

namespace glix {

// A picture that could not be written; the message names the file and what went wrong.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture of opaque 0xAARRGGBB pixels, row after row from the top left.
struct PixelView {
  std::span<const std::uint32_t> pixels;
  int width;
  int height;
};

// Writes the picture as an 8-bit RGB PNG file, replacing any file of that name. A file that
// cannot be written whole is removed again. Throws PictureError.
void writePng(const std::string& path, PixelView picture);
// The same into a file already open for writing, `path` naming it in messages; the file
// descriptor is closed, and the file removed again when it cannot be written whole.
void writePng(FileDescriptor fd, const std::string& path, PixelView picture);

}  // namespace glix
