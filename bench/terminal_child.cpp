/*
 * Forks a program onto its own pseudo-terminal with a fixed environment, and reads a running
 * process's memory peak and mapped libraries from /proc. The caller is left to close the master
 * descriptor and reap the child. Both /proc readers must run before the process ends, as an exited
 * one has no memory map to report.
 */
#include "terminal_child.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace glix::bench {

TerminalChild startOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& state) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  TerminalChild child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid == 0) {
    ::setenv("TERM", "xterm", 1);
    ::unsetenv("COLORTERM");
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("glix"));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Parent only: with nothing to read, a read then fails with EAGAIN instead of blocking.
  if (child.pid > 0) ::fcntl(child.master, F_SETFL, ::fcntl(child.master, F_GETFL) | O_NONBLOCK);
  return child;
}

double peakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

int mappedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
      // A library is mapped in several segments, one line each; the set counts its path once.
      files.insert(line.substr(path));
    }
  }
  return static_cast<int>(files.size());
}

}  // namespace glix::bench
