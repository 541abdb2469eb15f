// The font loader on any bytes: parsed as they are, read from a file (gzip or not), or
// compressed first so that the parser is reached through gzip. A font that makes no sense
// is a FontError; anything else that goes wrong is a fault.
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/picture/psf_font.h"

namespace {

// One in-memory file for the whole run, rewritten for every input.
int memoryFile() {
  static const int fd = memfd_create("glix-fuzz-font", 0);
  if (fd < 0) std::abort();
  return fd;
}

std::string writeFile(std::span<const std::uint8_t> bytes, bool compress) {
  const int fd = memoryFile();
  if (ftruncate(fd, 0) != 0) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (compress) {
    gzFile out = gzopen(path.c_str(), "wb");
    if (out == nullptr) std::abort();
    if (!bytes.empty() && gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) <= 0) {
      std::abort();
    }
    gzclose(out);
  } else if (pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  return path;
}

void use(const glix::PsfFont& font) {
  if (font.glyphCount() == 0 || font.width() <= 0 || font.height() <= 0) std::abort();
  for (const std::size_t glyph : font.cp437Glyphs()) {
    if (glyph >= font.glyphCount()) std::abort();
    (void)font.pixel(glyph, font.width() - 1, font.height() - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: use(glix::PsfFont::parse(bytes, "fuzz")); break;
      case 1: use(glix::PsfFont::load(writeFile(bytes, false))); break;
      default: use(glix::PsfFont::load(writeFile(bytes, true))); break;
    }
  } catch (const glix::FontError&) {
  }
  return 0;
}
