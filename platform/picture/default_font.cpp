/*
 * Finds the font by looking beside the program file first and settling for the fixed default path
 * when that fails.
 */
#include "platform/picture/default_font.h"

#include <unistd.h>

#include <array>

#include "platform/picture/psf_font.h"

namespace glix {

std::string defaultFontPathFor(const std::string& programPath) {
  const std::size_t slash = programPath.rfind('/');
  if (slash != std::string::npos) {
    // The slash is kept: /usr/games/glix looks in /usr/games/../share/games/glix.
    const std::string shipped = programPath.substr(0, slash + 1) + kShippedFontBesideProgram;
    if (access(shipped.c_str(), R_OK) == 0) return shipped;
  }
  return kDefaultFontPath;
}

std::string defaultFontPath() {
  std::array<char, 4096> program{};
  const ssize_t length = readlink("/proc/self/exe", program.data(), program.size() - 1);
  if (length <= 0) return kDefaultFontPath;
  // readlink() writes no terminating zero, so its result sets the length.
  return defaultFontPathFor(std::string(program.data(), static_cast<std::size_t>(length)));
}

}  // namespace glix
