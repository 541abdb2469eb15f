#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "server/board_api.h"
#include "server/board_store.h"
#include "server/fill_play_digests.h"
#include "server/http_server.h"
#include "server/server_options.h"
#include "server/site_files.h"

namespace {

using namespace glix::server;

constexpr const char* kBoardHeader = "X-Glix-Board";

// The operator's commands: hide or show one entry, then exit.
int changeEntry(BoardStore& store, const std::string& id, bool hidden) {
  if (!store.setHidden(id, hidden)) {
    std::fprintf(stderr, "glix-server: the board has no game %s\n", id.c_str());
    return 1;
  }
  std::printf("glix-server: game %s is %s\n", id.c_str(), hidden ? "hidden" : "shown again");
  return 0;
}

// Makes the folder of the default database, private to the user.
std::string ensureDefaultDatabase() {
  const std::string path = defaultDatabase(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  if (path.empty()) {
    throw std::runtime_error("no state folder ($XDG_STATE_HOME or $HOME): name --database");
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  return path;
}

int serve(const ServerOptions& options) {
  const std::string database =
      options.database.empty() ? ensureDefaultDatabase() : options.database;
  BoardStore store(openDatabase(database));
  // Before the operator's commands too, which then see every copy named.
  fillPlayDigests(store, options.board.verification, std::cerr);
  if (!options.hide.empty()) return changeEntry(store, options.hide, true);
  if (!options.show.empty()) return changeEntry(store, options.show, false);

  // The signals that end the server wait for sigwait below, so that it stops in order:
  // no new connections, the proofs under way finished and answered, then the end.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  signal(SIGPIPE, SIG_IGN);

  BoardApi api(store, options.board);
  SiteFiles site(options.site);
  // The pool outlives the server, whose end waits for the work the pool holds.
  WorkerPool pool(WorkerPool::threadsFor(options.workers), 256);
  HttpServer server(options.address, options.port, options.limits, pool,
                    [&api, &site](HttpRequest& request) -> Handled {
                      if (request.path.starts_with(BoardApi::kPrefix)) return api.handle(request);
                      // The page looks for this before it asks for the board, so that a
                      // site on any other host shows none, without a failed request.
                      HttpResponse response = site.serve(request);
                      response.headers.emplace_back(kBoardHeader, "api/");
                      return response;
                    });
  const bool v6 = options.address.find(':') != std::string::npos;
  std::printf("glix-server: serving http://%s%s%s:%u/ with the board in %s\n", v6 ? "[" : "",
              options.address.c_str(), v6 ? "]" : "", static_cast<unsigned>(server.port()),
              store.describe().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&ending, &signal);
  std::printf("glix-server: stopping\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (const std::string problem = parseServerOptions(arguments, options); !problem.empty()) {
    std::fprintf(stderr, "glix-server: %s\n%s", problem.c_str(), serverHelp().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", serverHelp().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("glix-server %s\n", GLIX_VERSION);
    return 0;
  }
  try {
    return serve(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glix-server: %s\n", error.what());
    return 1;
  }
}
