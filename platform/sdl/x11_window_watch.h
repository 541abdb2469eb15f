#pragma once

#include <SDL.h>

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
// The connection to the server can break too (the server killed, its machine gone). Xlib
// ends the program once its handler for that returns, unless the connection has an exit
// handler of its own, which may return: the watched window's connection gets one, so that
// its break is only noted, every later call on it fails at once, and the host ends the run
// through its loop like any other end. SDL wakes its waits over a second connection that
// cannot be given one, so a break found there holds the thread that found it (never the game
// thread, which meets the watched connection's break within a wait) until the program ends.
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
  // Whether the connection to the X server broke. Once it has, nothing more can be shown,
  // and SDL's video must not be stopped: closing its second connection would meet the break
  // on the game thread, where Xlib would end the program.
  bool connectionLost() const;
  // Whether a thread other than the game's is held for good, having met the break; one that
  // would wait for it must not.
  static bool threadHeld();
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
