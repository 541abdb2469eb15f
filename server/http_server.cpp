/*
 * Runs the HTTP daemon and carries each request from its first header to its answer. The library
 * calls `answer` repeatedly for one request, and an Exchange kept in the request's context
 * collects the parts between calls. A handler's immediate response is sent at once; deferred work
 * goes to the worker pool while the connection is suspended, and resuming it brings another call
 * that sends the stored result. Shared outlives the callbacks that hold a bare reference to it,
 * and its count of deferred jobs tells the destructor when the daemon can stop.
 */
#include "server/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/client_address.h"

namespace glix::server {

struct HttpServer::Shared {
  HttpLimits limits;
  WorkerPool& pool;
  HttpHandler handler;
  // Guards `deferred`, which server threads raise and pool threads lower.
  std::mutex mutex;
  std::condition_variable idle;
  int deferred = 0;  // jobs in the pool whose connections wait for them
};

namespace {

using Clock = std::chrono::steady_clock;

// One request on its way through the server.
struct Exchange {
  HttpRequest request;
  Clock::time_point started = Clock::now();
  std::optional<HttpResponse> refusal;  // the body broke a limit: the rest is not kept
  // Guards `answer`, written by a pool thread and read by the thread that serves the connection.
  std::mutex mutex;
  std::optional<HttpResponse> answer;  // a deferred job's, waiting for its connection
};

MHD_Result collect(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto& into = *static_cast<std::map<std::string, std::string>*>(cls);
  std::string name = key ? key : "";
  // The first of several equal names wins: `?a=1&a=2` leaves a as "1". A name without a value is
  // kept with an empty one.
  into.emplace(std::move(name), value ? value : "");
  return MHD_YES;
}

MHD_Result collectHeader(void* cls, MHD_ValueKind kind, const char* key, const char* value) {
  std::string name = key ? key : "";
  // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return collect(cls, kind, name.c_str(), value);
}

std::string peerOf(MHD_Connection* connection) {
  const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  return clientAddressKey(info == nullptr ? nullptr : info->client_addr);
}

MHD_Result send(MHD_Connection* connection, const HttpResponse& answer) {
  // The library copies the body, since it may send it after the HttpResponse is gone.
  MHD_Response* response = MHD_create_response_from_buffer(
      answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  if (!answer.contentType.empty()) {
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  }
  for (const auto& [name, value] : answer.headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // Gives up only this function's reference; a queued response is kept by the library until it is
  // sent.
  MHD_destroy_response(response);
  return queued;
}

std::optional<std::size_t> contentLength(MHD_Connection* connection) {
  const char* value =
      MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  if (value == nullptr) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const unsigned long long length = std::strtoull(value, &end, 10);
  // A length that overflows or has no digits counts as the largest possible, so that the caller's
  // limit refuses it.
  if (errno != 0 || end == value) return SIZE_MAX;
  return static_cast<std::size_t>(length);
}

HttpResponse tooLarge(std::size_t largest) {
  return errorResponse(
      413, "the request is larger than this board takes (" + std::to_string(largest) + " bytes)");
}

// Called first with a null context once the headers are in, then for each piece of the body, then
// with a size of 0 when the body has ended, and once more after a suspended connection resumes.
// Setting the size to 0 tells the library that the piece was taken.
MHD_Result answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char* data, std::size_t* size, void** context) {
  auto& shared = *static_cast<HttpServer::Shared*>(cls);
  auto* exchange = static_cast<Exchange*>(*context);
  if (exchange == nullptr) {
    // Lives until `completed` deletes it, however the request ends.
    exchange = new Exchange;
    *context = exchange;
    exchange->request.method = method;
    exchange->request.path = url;
    exchange->request.peer = peerOf(connection);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collect, &exchange->request.query);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collectHeader,
                              &exchange->request.headers);
    // Refused before a byte of the body is read.
    const auto length = contentLength(connection);
    if (length && *length > shared.limits.largestBody) {
      return send(connection, tooLarge(shared.limits.largestBody));
    }
    return MHD_YES;
  }
  if (*size > 0) {
    // A body still coming when its time is up closes the connection: the library answers only
    // once a body has ended, and this one may never end.
    if (Clock::now() - exchange->started > std::chrono::seconds(shared.limits.requestSeconds)) {
      return MHD_NO;
    }
    // Past the largest (a body sent without its length): the rest is read and dropped, then
    // refused.
    if (!exchange->refusal && exchange->request.body.size() + *size > shared.limits.largestBody) {
      exchange->refusal = tooLarge(shared.limits.largestBody);
      exchange->request.body = std::string();
    }
    if (!exchange->refusal) exchange->request.body.append(data, *size);
    *size = 0;
    return MHD_YES;
  }
  if (exchange->refusal) return send(connection, *exchange->refusal);
  {
    // After a resume the deferred result is found here, which keeps the handler from running a
    // second time for the same request.
    std::lock_guard lock(exchange->mutex);
    if (exchange->answer) return send(connection, *exchange->answer);
  }
  Handled handled = shared.handler(exchange->request);
  if (auto* now = std::get_if<HttpResponse>(&handled)) return send(connection, *now);
  // The work goes to the pool; the connection sleeps until its answer is there.
  MHD_suspend_connection(connection);
  {
    // Counted before the job is submitted, since a pool thread may finish it and lower the count
    // before submit returns.
    std::lock_guard lock(shared.mutex);
    ++shared.deferred;
  }
  // The job may use the bare `exchange` and `connection` because a suspended connection is not
  // completed until it is resumed.
  auto job = [&shared, exchange, connection, work = std::get<Deferred>(std::move(handled))] {
    HttpResponse result;
    try {
      result = work();
    } catch (const std::exception&) {
      result = errorResponse(500, "the board could not answer");
    }
    {
      std::lock_guard lock(exchange->mutex);
      exchange->answer = std::move(result);
    }
    // Resumed only after the answer is stored, or the next call would find none and run the
    // handler again. The count falls after the resume, so that a count of 0 means no job still has
    // a connection to wake.
    MHD_resume_connection(connection);
    std::lock_guard lock(shared.mutex);
    --shared.deferred;
    shared.idle.notify_all();
  };
  // A pool that takes no more work leaves the connection suspended, so the refusal goes the job's
  // way: store the answer, resume, lower the count.
  if (!shared.pool.submit(job)) {
    {
      std::lock_guard lock(exchange->mutex);
      exchange->answer = errorResponse(503, "the board is busy proving other games; try again");
    }
    MHD_resume_connection(connection);
    std::lock_guard lock(shared.mutex);
    --shared.deferred;
  }
  return MHD_YES;
}

// The library calls this once a request is over, whether answered or broken off; a context still
// null is harmless to delete.
void completed(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
  delete static_cast<Exchange*>(*context);
  *context = nullptr;
}

}  // namespace

HttpResponse errorResponse(int status, const std::string& message) {
  HttpResponse response;
  response.status = status;
  response.contentType = "application/json";
  response.body = nlohmann::json{{"error", message}}.dump();
  return response;
}

HttpServer::HttpServer(const std::string& address, std::uint16_t port, const HttpLimits& limits,
                       WorkerPool& pool, HttpHandler handler)
    : shared_(new Shared{limits, pool, std::move(handler), {}, {}, 0}) {
  sockaddr_storage storage{};
  unsigned flags =
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
  // Both pointers view the same storage; the form that parses decides the family, and only IPv6
  // needs a flag of its own.
  if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
  } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    flags |= MHD_USE_IPv6;
  } else {
    throw std::runtime_error("'" + address + "' is no IPv4 or IPv6 address");
  }
  daemon_ = MHD_start_daemon(
      flags, port, nullptr, nullptr, answer, shared_.get(), MHD_OPTION_SOCK_ADDR, &storage,
      MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, limits.threads), MHD_OPTION_CONNECTION_LIMIT,
      limits.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.connectionsPerAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, limits.idleSeconds, MHD_OPTION_NOTIFY_COMPLETED, completed,
      nullptr, MHD_OPTION_END);
  if (daemon_ == nullptr) {
    throw std::runtime_error("cannot listen at " + address + " port " + std::to_string(port) +
                             " (in use, or not this machine's)");
  }
  // Asks the daemon for the port it really has, since with port 0 the system chose one.
  const auto* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : port;
}

HttpServer::~HttpServer() {
  // The order matters: quiescing ends new connections while the daemon still serves the open ones,
  // the wait lets each deferred job resume its connection, and only then may the daemon stop,
  // which the library forbids while connections are suspended.
  MHD_quiesce_daemon(daemon_);
  {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [this] { return shared_->deferred == 0; });
  }
  MHD_stop_daemon(daemon_);
}

}  // namespace glix::server
