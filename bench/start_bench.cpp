// How soon the terminal game shows something, and how much memory it takes: glix started on a
// pseudo-terminal of 80x25 (games not kept), from the fork to the first byte the terminal
// reads, and the peak of its resident set (VmHWM) and the shared libraries it has mapped once
// it has shown the title for a second.
// With the sound on (as a player has it; where no device answers, SDL looks for one all the
// same) and with --mute. GLIX_BENCH_PROGRAM names another glix to measure.
//   build/test/bench/glix_bench --benchmark_filter=TerminalStart
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "terminal_child.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the terminal has until `until`; the time of the first byte, if one came.
bool drainUntil(int master, Clock::time_point until, Clock::time_point& firstByte, bool& seen) {
  std::array<char, 4096> buffer{};
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
    pollfd ready{master, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    if (::poll(&ready, 1, static_cast<int>(left) + 1) <= 0) continue;
    const ssize_t count = ::read(master, buffer.data(), buffer.size());
    if (count <= 0) return false;
    if (!seen) {
      seen = true;
      firstByte = Clock::now();
    }
  }
  return true;
}

void BM_TerminalStart(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glix-start-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const char* other = std::getenv("GLIX_BENCH_PROGRAM");
  const std::string program = other != nullptr ? other : GLIX_PROGRAM;
  std::vector<std::string> arguments{"--terminal", "--no-keep"};
  if (state.range(0) == 1) arguments.emplace_back("--mute");
  double firstByteMs = 0;
  double peakBytes = 0;
  double libraries = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const glix::bench::TerminalChild child =
        glix::bench::startOnTerminal(program, arguments, folder);
    if (child.pid < 0) {
      state.SkipWithError("glix could not be started");
      break;
    }
    Clock::time_point firstByte{};
    bool seen = false;
    drainUntil(child.master, start + std::chrono::milliseconds(1500), firstByte, seen);
    peakBytes += glix::bench::peakResidentBytes(child.pid);
    libraries += glix::bench::mappedLibraries(child.pid);
    ::kill(child.pid, SIGTERM);
    drainUntil(child.master, Clock::now() + std::chrono::milliseconds(200), firstByte, seen);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.master);
    if (!seen) {
      state.SkipWithError("glix wrote nothing to the terminal");
      break;
    }
    firstByteMs += std::chrono::duration<double, std::milli>(firstByte - start).count();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["first_byte_ms"] = firstByteMs / runs;
  state.counters["VmHWM_MB"] = peakBytes / runs / 1e6;
  state.counters["libraries"] = libraries / runs;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TerminalStart)
    ->ArgName("mute")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
