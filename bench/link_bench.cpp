// The terminal over a slow link: a whole recorded game (eleven rooms, played by the
// path-finding worm) replayed by glix in a pseudo-terminal of 80x25 whose reader takes no
// more than a serial line of the given speed carries (ten bits a byte), and answers the
// requests of its attributes as a terminal does. Reports the game's
// pace (its recorded length over the time it took: 1.00 is the recorded pace), how stale the
// picture was at the game's end (from the game's end to the last byte read), how long the
// program's end waited for the terminal to take the bytes that give it back (its kernel
// buffer full of earlier frames), and the bytes the terminal took. The game's end is when
// glix begins to give the terminal back: its first write to standard output after the start,
// as /proc/PID/syscall shows it blocked there. GLIX_BENCH_PROGRAM names another glix.
//   build/test/bench/glix_bench --benchmark_filter=TerminalOverASlowLink
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "terminal_child.h"
#include "whole_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kRequest = "\x1b[c";
constexpr std::string_view kAnswer = "\x1b[?1;2c";  // as tmux answers

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Whether `pid` is blocked writing to its standard output.
bool writingToStandardOutput(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string fd;
  return static_cast<bool>(syscall >> number >> fd) && number == "1" && fd == "0x1";
}

struct LinkRun {
  double playedS = 0;    // from the start to the game's end
  double exitWaitS = 0;  // from the game's end to the program's exit
  double lagS = 0;       // from the game's end to the last byte read
  double bytes = 0;
  bool failed = false;
};

// Runs `glix --terminal --replay` on a pseudo-terminal read at `bitsPerSecond`.
LinkRun replayOverLink(const std::string& program, const std::string& recording,
                       const std::filesystem::path& state, long bitsPerSecond) {
  const Clock::time_point start = Clock::now();
  const glix::bench::TerminalChild started =
      glix::bench::startOnTerminal(program, {"--terminal", "--mute", "--replay", recording}, state);
  if (started.pid < 0) return LinkRun{0, 0, 0, 0, true};
  const pid_t child = started.pid;
  const int master = started.master;
  const double bytesPerSecond = static_cast<double>(bitsPerSecond) / 10.0;
  constexpr auto kTick = std::chrono::milliseconds(5);
  LinkRun run;
  double allowance = 0;
  Clock::time_point last = start;
  Clock::time_point lastByte = start;
  Clock::time_point exited{};
  Clock::time_point ended{};
  bool running = true;
  bool endSeen = false;
  bool open = true;
  std::array<char, 4096> buffer{};
  std::string tail;  // the last bytes read, where a request may have begun
  while (open) {
    // Waits for bytes while the line could carry one, else for the line.
    pollfd ready{master, POLLIN, 0};
    if (allowance >= 1) {
      ::poll(&ready, 1, static_cast<int>(kTick.count()));
    } else {
      ::poll(nullptr, 0, 1);
    }
    const Clock::time_point now = Clock::now();
    // A line carries a steady stream: what it could not carry while idle is not saved up.
    allowance = std::min(allowance + bytesPerSecond * secondsBetween(last, now),
                         std::max(bytesPerSecond * 0.02, 1.0));
    last = now;
    const auto want = static_cast<std::size_t>(allowance);
    if (want > 0) {
      const ssize_t count = ::read(master, buffer.data(), std::min(want, buffer.size()));
      if (count > 0) {
        allowance -= static_cast<double>(count);
        run.bytes += static_cast<double>(count);
        lastByte = now;
        // A terminal answers a request of its attributes once it has read up to it.
        tail.append(buffer.data(), static_cast<std::size_t>(count));
        for (std::size_t at = tail.find(kRequest); at != std::string::npos;
             at = tail.find(kRequest, at + 1)) {
          (void)!::write(master, kAnswer.data(), kAnswer.size());
        }
        tail.erase(0, tail.size() > 2 ? tail.size() - 2 : 0);
      } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        open = false;  // the program has gone and everything it wrote has been read
      }
    }
    if (running && !endSeen && secondsBetween(start, now) > 1 && writingToStandardOutput(child)) {
      endSeen = true;
      ended = now;
    }
    if (running) {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) {
        running = false;
        exited = now;
        run.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      }
    }
  }
  if (running) {
    int status = 0;
    ::waitpid(child, &status, 0);
    exited = Clock::now();
  }
  ::close(master);
  // Seen at the exit itself where the terminal took the bytes at once.
  if (!endSeen) ended = exited;
  run.playedS = secondsBetween(start, ended);
  run.exitWaitS = secondsBetween(ended, exited);
  run.lagS = std::max(0.0, secondsBetween(ended, lastByte));
  return run;
}

void BM_TerminalOverASlowLink(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glix-link-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  int room = 0;
  const glix::Recording recording = glix::bench::recordWholeGame(folder / "game.rec", room);
  const char* other = std::getenv("GLIX_BENCH_PROGRAM");
  const std::string program = other != nullptr ? other : GLIX_PROGRAM;
  LinkRun run;
  for (auto _ : state) {
    run = replayOverLink(program, folder / "game.rec", folder / "state", state.range(0));
    if (run.failed) state.SkipWithError("glix did not replay the game to its end");
  }
  const double gameS = static_cast<double>(recording.lengthNs()) / 1e9;
  state.counters["game_s"] = gameS;
  state.counters["played_s"] = run.playedS;
  state.counters["pace"] = gameS / run.playedS;
  state.counters["stale_s"] = run.lagS;
  state.counters["exit_wait_s"] = run.exitWaitS;
  state.counters["bytes"] = run.bytes;
  state.counters["room"] = room;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TerminalOverASlowLink)
    ->Arg(2400)
    ->Arg(9600)
    ->Arg(56000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
