#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace glix::testing {

// A file in the temporary directory, open as `fd`, removed at the end of the test.
struct TempFile {
  TempFile() {
    char pattern[] = "/tmp/glix-recording-XXXXXX";
    fd = ::mkstemp(pattern);
    path = pattern;
  }
  ~TempFile() { ::unlink(path.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string text() const {
    std::ifstream file(path);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
  }
  int fd;
  std::string path;
};

}  // namespace glix::testing
