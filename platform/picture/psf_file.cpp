#include "platform/picture/psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/command_line/checked_file.h"
#include "console/command_line/text_lines.h"

// Reading a font file, gzip-compressed or not; parsing it is the font's own job, which needs
// no file and no zlib.
namespace glix {

namespace {

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 8u << 20;

// Where the missing or broken file would come from, for the error message.
std::string packageHint(const std::string& path) {
  if (path.rfind(kConsoleFontDirectory, 0) != 0) return "";
  return std::string("; it comes with Debian's ") + kFontPackage + " package (apt-get install " +
         kFontPackage + ")";
}

}  // namespace

PsfFont PsfFont::load(const std::string& path) {
  const auto cannotRead = [&path](const std::string& reason) {
    return FontError("cannot read the font " + shown(path) + ": " + reason + packageHint(path));
  };
  // Checked before zlib reads a byte: a FIFO would hang the start for ever, and a huge file
  // is no font, packed or not.
  auto checked =
      openCheckedFile(path, FileRules{kMaxFileBytes, "far too large for a console font"});
  if (const auto* failure = std::get_if<Failure>(&checked)) throw cannotRead(failure->why);
  FileDescriptor& fd = std::get<FileDescriptor>(checked);
  errno = 0;
  gzFile file = gzdopen(fd.get(), "rb");
  if (file == nullptr) throw cannotRead(errno != 0 ? std::strerror(errno) : "cannot open it");
  (void)fd.release();  // zlib closes it now
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxFileBytes) {
      gzclose(file);
      throw cannotRead("it is far too large for a console font");
    }
  }
  int zlibError = Z_OK;
  const std::string error = got < 0 ? gzerror(file, &zlibError) : "";
  gzclose(file);
  if (got < 0) throw cannotRead(zlibError == Z_ERRNO ? std::strerror(errno) : error);
  try {
    return parse(bytes, path);
  } catch (const FontError& bad) {
    throw FontError(bad.what() + packageHint(path));
  }
}

}  // namespace glix
