/*
 * Replaces the running glix process with glix-video, found in glix's own folder and given
 * arguments rebuilt from the options. On success nothing after the exec runs; a failure is
 * reported on standard error and gives status 1.
 */
#include "app/video_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/own_folder.h"
#include "app/video_options.h"

namespace glix::app {

namespace {

constexpr const char* kVideoProgram = "glix-video";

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
  // These pointers reach into `arguments`, which must stay unchanged until the exec.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Exec discards stdio buffers, so pending output would be lost without this.
  std::fflush(stdout);
  ::execv(program.c_str(), argv.data());
  // Saved at once, because printing may change errno.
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
