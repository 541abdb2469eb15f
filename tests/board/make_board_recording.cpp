// Writes one of the board tests' recordings (board_recordings.h) to the standard output.
#include <cstdio>

#include "board_recordings.h"

int main(int argc, char** argv) {
  const std::string text = argc == 2 ? glix::board_testing::boardRecording(argv[1]) : "";
  if (text.empty()) {
    std::fprintf(stderr, "usage: make_board_recording whole|lost|twice|cut|slow\n");
    return 2;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
