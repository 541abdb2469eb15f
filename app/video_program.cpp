#include "app/video_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/video_options.h"

namespace glix::app {

namespace {

constexpr const char* kVideoProgram = "glix-video";

// The folder of the running program, from the kernel rather than argv[0] or PATH: glix-video
// is the one installed (or built) with this glix. Empty when it cannot be told.
std::string ownFolder() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  std::string self(path.data(), static_cast<std::size_t>(length));
  return self.substr(0, self.rfind('/'));
}

}  // namespace

int runVideoProgram(const Options& options) {
  const std::string folder = ownFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "glix: cannot tell the folder of glix to find %s in: %s\n", kVideoProgram,
                 std::strerror(errno));
    return 1;
  }
  const std::string program = folder + "/" + kVideoProgram;
  std::vector<std::string> arguments = videoArguments(options);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kVideoProgram));
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  ::execv(program.c_str(), argv.data());
  const int error = errno;
  if (error == ENOENT) {
    std::fprintf(stderr,
                 "glix: --video needs %s, which is not installed beside glix (no %s); on "
                 "Debian it is the package glix-video\n",
                 kVideoProgram, program.c_str());
  } else {
    std::fprintf(stderr, "glix: cannot run %s: %s\n", program.c_str(), std::strerror(error));
  }
  return 1;
}

}  // namespace glix::app
