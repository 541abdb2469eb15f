/*
 * Runs the server program as a child process and learns what it prints through a pipe.
 * ServerProcess waits for a line of output, takes the port from the address in it and keeps the
 * pid for stop(). runServerCommand reads until the pipe closes and then collects the exit status.
 * Both go through spawn and readUntil.
 */
#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

namespace glix::board_testing {

namespace {

// Starts the server with its standard output on a pipe, and its standard error too when
// `errorsToo`; the pid and the pipe's end.
std::pair<int, int> spawn(const std::vector<std::string>& arguments, bool errorsToo = false) {
  int pipeFds[2];
  // Close-on-exec drops both original ends in the server, while the dup2 copies stay open across
  // execv. The pipe can then reach its end once those copies are closed.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {-1, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    if (errorsToo) ::dup2(pipeFds[1], STDERR_FILENO);
    std::vector<std::string> all{serverProgram()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  return {pid, pipeFds[0]};
}

// What the pipe gives until it closes, or until `stopAt` is in it, within `timeoutMs`.
std::string readUntil(int fd, const std::string& stopAt, int timeoutMs) {
  std::string text;
  pollfd watch{fd, POLLIN, 0};
  while (::poll(&watch, 1, timeoutMs) > 0) {
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // An empty string is found in any text, so it is excluded here and means reading to the end.
    if (!stopAt.empty() && text.find(stopAt) != std::string::npos) break;
  }
  return text;
}

}  // namespace

std::string serverProgram() {
  const char* program = std::getenv("GLIX_SERVER");
  return program ? program : GLIX_SERVER_PATH;
}

ServerProcess::ServerProcess(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--port", "0"});
  const auto [pid, fd] = spawn(arguments);
  pid_ = pid;
  if (pid_ < 0) return;
  const std::string said = readUntil(fd, "\n", 20000);
  ::close(fd);
  std::smatch match;
  // Without an address in the output port_ stays 0 and running() is false, yet pid_ is kept so
  // that stop() still ends the child.
  if (std::regex_search(said, match, std::regex(R"(http://127\.0\.0\.1:([0-9]+)/)"))) {
    port_ = std::stoi(match[1]);
  }
}

ServerProcess::~ServerProcess() { stop(); }

std::string ServerProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int ServerProcess::stop() {
  // One stop leaves pid_ at -1, so the destructor's later call signals nothing.
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  port_ = 0;
  // A death by signal is told as 128 plus its number: SIGTERM, 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runServerCommand(const std::vector<std::string>& arguments, std::string* output) {
  const auto [pid, fd] = spawn(arguments, true);
  if (pid < 0) return -1;
  const std::string said = readUntil(fd, "", 20000);
  ::close(fd);
  if (output) *output = said;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace glix::board_testing
