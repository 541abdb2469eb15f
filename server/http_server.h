#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/http_types.h"
#include "server/worker_pool.h"

struct MHD_Daemon;

namespace glix::server {

// What the server holds every client to, before any handler sees a request.
struct HttpLimits {
  std::size_t largestBody = 1024 * 1024;  // refused before it is read, by Content-Length
  unsigned connections = 512;             // at once, from everyone
  unsigned connectionsPerAddress = 64;    // at once, from one address
  unsigned idleSeconds = 10;              // a connection silent this long is closed
  unsigned requestSeconds = 30;           // a request whose body takes longer is refused
  unsigned threads = 2;                   // threads that serve connections
};

// An HTTP server on libmicrohttpd: one event loop a thread, every request whole (its body
// read within the limits) before `handler` sees it, every refusal JSON.
class HttpServer {
 public:
  // Listens on `address` (IPv4 or IPv6) at `port`, 0 for any free port.
  HttpServer(const std::string& address, std::uint16_t port, const HttpLimits& limits,
             WorkerPool& pool, HttpHandler handler);
  ~HttpServer();  // stops taking connections, lets deferred work finish, then stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  std::uint16_t port() const { return port_; }

  // What the daemon's callbacks reach: the limits, the handler and the deferred work.
  struct Shared;

 private:
  std::unique_ptr<Shared> shared_;
  MHD_Daemon* daemon_ = nullptr;
  std::uint16_t port_ = 0;
};

// An answer `{"error": message}` with its status.
HttpResponse errorResponse(int status, const std::string& message);

}  // namespace glix::server
