#include "platform/sdl/display_probe.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sdl/quiet_standard_error.h"

namespace glix {

namespace {

// What the probing thread found; shared with it, as it may outlive the wait.
struct Probe {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool answered = false;
  int error = 0;
};

bool outOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

}  // namespace

std::string descriptorShortage() {
  // What SDL's X11 video takes while it starts (two connections to the display and a pipe
  // end, as measured); with fewer free it falls back to a driver that shows nothing.
  constexpr std::size_t kNeeded = 3;
  std::array<int, kNeeded> taken{};
  taken.fill(-1);
  int error = 0;
  for (int& fd : taken) {
    fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      break;
    }
  }
  for (const int fd : taken) {
    if (fd >= 0) ::close(fd);
  }
  return outOfDescriptors(error) ? std::strerror(error) : "";
}

std::string whyNoDisplayAnswers(std::chrono::milliseconds limit) {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (display == nullptr || *display == '\0') return "";
  if (driver != nullptr && std::strstr(driver, "x11") == nullptr) return "";
  if (const std::string shortage = descriptorShortage(); !shortage.empty()) return shortage;
  // Xlib's own complaints (no authority, refused) go nowhere; the player hears ours.
  const QuietStandardError quiet;
  auto probe = std::make_shared<Probe>();
  {
    // The thread takes no signal: they stay with the game's own threads.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    std::thread([probe] {
      errno = 0;
      Display* connection = XOpenDisplay(nullptr);
      const int error = errno;
      if (connection != nullptr) XCloseDisplay(connection);
      const std::lock_guard<std::mutex> lock(probe->mutex);
      probe->finished = true;
      probe->answered = connection != nullptr;
      probe->error = error;
      probe->done.notify_all();
    }).detach();
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  }
  std::unique_lock<std::mutex> lock(probe->mutex);
  if (!probe->done.wait_for(lock, limit, [&] { return probe->finished; })) {
    return "the display " + std::string(display) + " does not answer";
  }
  if (probe->answered) return "";
  if (outOfDescriptors(probe->error)) return std::strerror(probe->error);
  return "no display answers";
}

}  // namespace glix
