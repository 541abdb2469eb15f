#pragma once

#include <SDL.h>

#include <functional>

namespace glix {

// An X window can be destroyed from outside the program (`xdotool windowclose`, a window
// manager's "destroy"), and SDL's next calls on it bring X errors, which the X library's
// own handler answers by ending the program with status 1. SDL also wakes its waits by
// sending the window an event over a second connection, which fails with the same error
// when the window is gone by the time the server gets to it, even when the program itself
// destroyed it on a close. While one of these lives, errors about the watched window are
// taken as its being gone, which the host reads as a close, and every other X error goes
// on to the handler before.
//
// A renderer is another matter: a graphics driver that meets the error in the middle of a
// frame goes on with whatever the failed request left behind (a software one draws into a
// window size it never got, and crashes). So while a `Drawing` lives, the window's going
// ends the program at once, with success, as a close does; the server frees what it held.
//
// It must be made before SDL's video starts and outlive it: SDL puts back the handler it
// found at its start before it closes its connections, and the errors still on their way
// come in then. Off X11 it does nothing. At most one lives at a time; game thread only.
class X11WindowWatch {
 public:
  X11WindowWatch();
  ~X11WindowWatch();  // hands the errors back to the handler before
  X11WindowWatch(const X11WindowWatch&) = delete;
  X11WindowWatch& operator=(const X11WindowWatch&) = delete;

  // Watches this window from now on.
  void watch(SDL_Window* window);
  // Should the connection to the X server break, `last` is called on the thread that found
  // it broken, and the program then ends with status 1 and a message saying so.
  void onConnectionLost(std::function<void()> last);
  // Whether the window was destroyed from outside, as its events or errors have shown.
  bool gone() const;

  // Marks the renderer's calls on the window, for as long as it lives.
  class Drawing {
   public:
    Drawing();
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
  };
};

}  // namespace glix
