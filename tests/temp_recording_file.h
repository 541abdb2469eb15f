#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace glix::testing {

// A file in the temporary directory for a recording, open as `fd`, removed at the end of
// the test.
struct TempRecordingFile {
  TempRecordingFile() {
    char pattern[] = "/tmp/glix-recording-XXXXXX";
    fd = ::mkstemp(pattern);
    path = pattern;
  }
  ~TempRecordingFile() { ::unlink(path.c_str()); }
  TempRecordingFile(const TempRecordingFile&) = delete;
  TempRecordingFile& operator=(const TempRecordingFile&) = delete;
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
