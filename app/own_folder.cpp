/*
 * Cuts the file name off the kernel's link to the running executable.
 */
#include "app/own_folder.h"

#include <unistd.h>

#include <vector>

namespace glix::app {

std::string ownFolder() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink truncates silently, so a full buffer counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  std::string self(path.data(), static_cast<std::size_t>(length));
  return self.substr(0, self.rfind('/'));
}

}  // namespace glix::app
