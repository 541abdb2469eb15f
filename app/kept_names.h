#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace glix::app {

// A kept game's file is named after the moment the program started, in UTC:
// glix-20261225T033100Z.glixrec, with -2, -3... when that name is taken. The page names the
// files it downloads, and reads the names of those brought back, by the same rule.
inline constexpr std::string_view kKeptSuffix = ".glixrec";
// A sequence beyond this for one second of starting is no longer a player starting games.
inline constexpr int kLastKeptSequence = 99;

// A kept file as its name tells it.
struct KeptFile {
  std::string name;
  std::time_t startedAt = 0;
  int sequence = 1;  // 1 for the plain name, 2 for -2...
};

// The file's start time and sequence, when the name is one of ours.
std::optional<KeptFile> parseKeptName(std::string_view name);
std::string keptName(std::time_t startedAt, int sequence);

}  // namespace glix::app
