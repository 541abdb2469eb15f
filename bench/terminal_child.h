#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace glix::bench {

// A program started on a pseudo-terminal of its own, 80x25, as from a plain terminal with
// 16 colours and a UTF-8 locale; the benchmark reads the terminal's side at `master`.
struct TerminalChild {
  pid_t pid = -1;
  int master = -1;
};

// Starts `program` with `arguments`, keeping its games (if any) under `state`; a pid of -1
// when it could not be started.
TerminalChild startOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& state);

// The peak of the resident set (VmHWM) of a running process, in bytes; 0 when unknown.
double peakResidentBytes(pid_t pid);

// How many shared libraries a running process has mapped, the dynamic loader among them; 0
// when unknown.
int mappedLibraries(pid_t pid);

}  // namespace glix::bench
