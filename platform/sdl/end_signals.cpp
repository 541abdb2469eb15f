#include "platform/sdl/end_signals.h"

#include "platform/sdl/x11_window_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace glix {

namespace {

// The pipe's end the handler writes to: the newest watch's, -1 while none lives.
volatile std::sig_atomic_t writeEnd = -1;

// A zero byte tells the forwarder to stop; a signal is never 0.
constexpr std::uint8_t kStop = 0;

void noteEnd(int signal) {
  const int saved = errno;
  const std::uint8_t number = static_cast<std::uint8_t>(signal);
  if (writeEnd >= 0) (void)!::write(writeEnd, &number, 1);
  errno = saved;
}

}  // namespace

EndSignals::EndSignals() {
  eventType_ = SDL_RegisterEvents(1);
  int ends[2];
  if (eventType_ == static_cast<Uint32>(-1) || ::pipe2(ends, O_CLOEXEC) != 0) return;
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  try {
    forwarder_ = std::thread([this] { forward(); });
  } catch (const std::system_error&) {
    ::close(readEnd_);
    ::close(writeEnd_);
    return;
  }
  previousWriteEnd_ = writeEnd;
  writeEnd = writeEnd_;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction current {};
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteEnd;
    action.sa_flags = SA_RESTART;
    sigfillset(&action.sa_mask);
    caught_[i] = sigaction(kSignals[i], &action, &saved_[i]) == 0;
  }
}

EndSignals::~EndSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (caught_[i]) (void)sigaction(kSignals[i], &saved_[i], nullptr);
  }
  if (!forwarder_.joinable()) return;
  writeEnd = previousWriteEnd_;
  // A forwarder that met the X server's end while waking the window's wait is held there for
  // good, and reads nothing more: it is left, with its pipe.
  if (X11WindowWatch::threadHeld()) {
    forwarder_.detach();
    return;
  }
  const std::uint8_t stop = kStop;
  (void)!::write(writeEnd_, &stop, 1);
  forwarder_.join();
  ::close(writeEnd_);
  ::close(readEnd_);
}

void EndSignals::forward() {
  for (;;) {
    std::uint8_t number = kStop;
    const ssize_t got = ::read(readEnd_, &number, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1 || number == kStop) return;
    SDL_Event event{};
    event.type = eventType_;
    event.user.code = number;
    (void)SDL_PushEvent(&event);
  }
}

std::optional<int> EndSignals::signalOf(const SDL_Event& event) const {
  if (eventType_ == 0 || event.type != eventType_) return std::nullopt;
  return event.user.code;
}

}  // namespace glix
