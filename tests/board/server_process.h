#pragma once

#include <string>
#include <vector>

namespace glix::board_testing {

// A real glix-server, started with `arguments` on a free loopback port and stopped (SIGTERM,
// then waited for) when this goes.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> arguments);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  // Stops it as an operator's Ctrl+C would; its exit status.
  int stop();

 private:
  int pid_ = -1;
  int port_ = 0;
};

// glix-server run to its end with `arguments` (an operator's command); its exit status, and
// what it printed on either output.
int runServerCommand(const std::vector<std::string>& arguments, std::string* output = nullptr);

std::string serverProgram();

}  // namespace glix::board_testing
