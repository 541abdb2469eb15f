#include "app/key_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "console/command_line/checked_file.h"
#include "console/command_line/text_lines.h"

namespace glix::app {

namespace {

// A key file holds a few dozen short lines; anything far bigger is not one.
constexpr FileRules kKeyFileRules{64 * 1024, "far more than a key file holds"};

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string keyFilePath(const char* configHome, const char* home) {
  if (absolute(configHome)) return std::string(configHome) + "/glix/keys";
  if (absolute(home)) return std::string(home) + "/.config/glix/keys";
  return {};
}

KeyFile readKeyFile(const std::string& path) {
  KeyFile file;
  struct stat status {};
  // No file is no bindings: most players have none.
  if (path.empty() || (::stat(path.c_str(), &status) != 0 && errno == ENOENT)) return file;
  const auto text = readCheckedFile(path, kKeyFileRules);
  if (const auto* failure = std::get_if<Failure>(&text)) {
    file.error = shown(path) + ": " + failure->why;
    return file;
  }
  KeyBindings::Read read = KeyBindings::read(std::get<std::string>(text));
  if (!read.error.empty()) {
    file.error = shown(path) + ": " + read.error;
    return file;
  }
  file.bindings = std::move(read.bindings);
  return file;
}

}  // namespace glix::app
