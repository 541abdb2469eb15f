/*
 * Writes a picture of packed pixels to a PNG file through libpng's simplified API. Both public
 * functions check the picture, obtain a stdio stream from a path or a descriptor, and hand it to
 * one shared routine that repacks the pixels, encodes, flushes and closes. That routine owns the
 * stream from then on, and a failure in it deletes the file and throws.
 */
#include "platform/picture/png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/command_line/text_lines.h"

namespace glix {

namespace {

constexpr std::size_t kChannels = 3;

// Takes red, green and blue from the top down and drops alpha: 0xFF102030 becomes the bytes 10 20
// 30.
std::vector<std::uint8_t> rgbBytes(PixelView picture) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(picture.pixels.size() * kChannels);
  for (const std::uint32_t pixel : picture.pixels) {
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<std::uint8_t>(pixel));
  }
  return bytes;
}

// The signs are tested first, as a negative side would turn into a huge size_t. A 640 by 400
// picture needs exactly 256000 pixels.
bool wellMade(PixelView picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() ==
             static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

PictureError badPicture(const std::string& path) {
  return PictureError("cannot write " + shown(path) +
                      ": the picture has no pixels or the wrong number");
}

void writePngTo(std::FILE* file, const std::string& path, PixelView picture) {
  const std::vector<std::uint8_t> bytes = rgbBytes(picture);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  const png_int_32 stride = static_cast<png_int_32>(picture.width * static_cast<int>(kChannels));
  const bool encoded =
      png_image_write_to_stdio(&image, file, 0, bytes.data(), stride, nullptr) != 0;
  const std::string libpngMessage = image.message;
  png_image_free(&image);
  // A full disk may show only when the last bytes go out.
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  // Kept now, because fclose may overwrite errno.
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) return;
  std::remove(path.c_str());
  const std::string reason = !encoded ? libpngMessage : std::strerror(flushed ? errno : flushError);
  throw PictureError("cannot write " + shown(path) + ": " + reason);
}

}  // namespace

void writePng(const std::string& path, PixelView picture) {
  // Checked before opening, since "wb" empties a file that is already there.
  if (!wellMade(picture)) throw badPicture(path);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    throw PictureError("cannot write " + shown(path) + ": " + std::strerror(errno));
  }
  writePngTo(file, path, picture);
}

void writePng(FileDescriptor fd, const std::string& path, PixelView picture) {
  std::FILE* file = wellMade(picture) ? fdopen(fd.get(), "wb") : nullptr;
  if (file == nullptr) {
    // Saved before closing and removing, either of which may change errno.
    const int error = errno;
    fd.reset();
    std::remove(path.c_str());
    if (!wellMade(picture)) throw badPicture(path);
    throw PictureError("cannot write " + shown(path) + ": " + std::strerror(error));
  }
  (void)fd.release();  // the FILE closes it now
  writePngTo(file, path, picture);
}

}  // namespace glix
