#include "platform/sdl/x11_window_watch.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace glix {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

constexpr unsigned char kFirstExtensionError = 128;

struct Watched {
  Display* display = nullptr;
  Window window = 0;
  bool gone = false;
  bool drawing = false;
  XErrorHandler before = nullptr;
  XIOErrorHandler ioBefore = nullptr;
};
Watched watched;
// Read by whichever thread meets the connection's break.
std::atomic<Display*> watchedConnection{nullptr};
std::atomic<bool> connectionBroke{false};
std::atomic<bool> holdingAThread{false};
std::thread::id gameThread;

// The watched connection's break is noted and its calls fail from now on: the host ends the
// run at its next look.
void goOnWithoutServer(Display*, void*) {}

// The connection to the server broke. Xlib goes on to the connection's exit handler once
// this returns, which for any but the watched one ends the program there and then.
int onBrokenConnection(Display* display) {
  connectionBroke = true;
  if (display == watchedConnection.load()) return 0;
  if (std::this_thread::get_id() != gameThread) {
    // SDL's waking connection, met by a thread that woke the game's wait: the game thread
    // meets the watched connection's break within a wait and ends the run.
    holdingAThread = true;
    for (;;) ::pause();
  }
  // The game thread on a connection without an exit handler: only while the window is being
  // made, before it is watched, when there is nothing of a game to keep yet.
  std::fputs("glix: the window's display went away (its X server closed the connection)\n", stderr);
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}

// SDL talks to the server over more than one connection (it wakes its own waits by sending
// the window an event over a second one), so the error may come on any of them.
int onXError(Display* display, XErrorEvent* error) {
  // The core errors of a missing window, or an extension's (GLX's bad drawable) on it.
  const bool noSuchWindow = error->error_code == BadWindow || error->error_code == BadDrawable ||
                            error->error_code >= kFirstExtensionError;
  if (watched.window != 0 && error->resourceid == watched.window &&
      (noSuchWindow || watched.gone)) {
    watched.gone = true;
    // The driver's call would go on from here with what the failed request left.
    if (watched.drawing) {
      std::fflush(nullptr);
      std::_Exit(EXIT_SUCCESS);
    }
    return 0;
  }
  return watched.before != nullptr ? watched.before(display, error) : 0;
}

// Sees every event before SDL queues it, to note the window's destruction. That event is
// kept, so that a wait wakes for it; the raw X events are otherwise dropped, as nothing here
// reads them, and so is everything after the destruction, which is of no use any more.
int onSdlEvent(void*, SDL_Event* event) {
  if (watched.gone) return 0;
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = message->msg.x11.event;
  if (x.type != DestroyNotify || x.xdestroywindow.window != watched.window) return 0;
  watched.gone = true;
  return 1;
}

}  // namespace

X11WindowWatch::X11WindowWatch() {
  watched = Watched{};
  connectionBroke = false;
  gameThread = std::this_thread::get_id();
  watched.before = XSetErrorHandler(onXError);
  watched.ioBefore = XSetIOErrorHandler(onBrokenConnection);
}

void X11WindowWatch::watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watched.display = info.info.x11.display;
  watched.window = info.info.x11.window;
  watchedConnection = watched.display;
  XSetIOErrorExitHandler(watched.display, goOnWithoutServer, nullptr);
  SDL_SetEventFilter(onSdlEvent, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // SDL's video puts in a handler of its own as it starts; this one comes after it.
  XSetIOErrorHandler(onBrokenConnection);
}

X11WindowWatch::~X11WindowWatch() {
  if (watched.display != nullptr) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_SetEventFilter(nullptr, nullptr);
  }
  // Whoever took the errors over after this watch keeps them.
  const XErrorHandler current = XSetErrorHandler(watched.before);
  if (current != onXError) XSetErrorHandler(current);
  const XIOErrorHandler currentIo = XSetIOErrorHandler(watched.ioBefore);
  if (currentIo != onBrokenConnection) XSetIOErrorHandler(currentIo);
  watched = Watched{};
  watchedConnection = nullptr;
}

bool X11WindowWatch::gone() const { return watched.gone; }

bool X11WindowWatch::connectionLost() const { return connectionBroke; }

bool X11WindowWatch::threadHeld() { return holdingAThread; }

X11WindowWatch::Drawing::Drawing() { watched.drawing = true; }

X11WindowWatch::Drawing::~Drawing() { watched.drawing = false; }

#else

X11WindowWatch::X11WindowWatch() = default;
X11WindowWatch::~X11WindowWatch() = default;
void X11WindowWatch::watch(SDL_Window*) {}
bool X11WindowWatch::gone() const { return false; }
bool X11WindowWatch::connectionLost() const { return false; }
bool X11WindowWatch::threadHeld() { return false; }
X11WindowWatch::Drawing::Drawing() = default;
X11WindowWatch::Drawing::~Drawing() = default;

#endif

}  // namespace glix
