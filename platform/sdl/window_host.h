#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "console/host_loop/host_loop.h"
#include "console/machine/input.h"
#include "console/machine/text_screen.h"
#include "platform/common/key_bindings.h"
#include "platform/common/real_clock.h"
#include "platform/picture/default_font.h"
#include "platform/picture/psf_font.h"
#include "platform/picture/screen_picture.h"

// SDL's own types, named only: the program that makes a window sees no SDL header.
struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace glix {

class EndSignals;
class FramePresenter;
class WindowKeys;
class X11WindowWatch;

// How F12's picture is written: the screen in the font, as a PNG into `fd` (closed there),
// with `path` naming it in messages; throws PictureError. glix brings libpng for it only then.
using PictureWriter = std::function<void(int fd, const std::string& path, const TextScreen& screen,
                                         const PsfFont& font)>;

struct WindowOptions {
  std::string fontPath = defaultFontPath();
  int scale = 0;           // the window's starting scale; 0 picks the largest that fits
  bool crtAspect = false;  // show 640x400 as 640x480, as a CRT did
  bool fullScreen = false;
  // The characters the font must show; one that lacks some gives way to the default font.
  std::span<const std::uint8_t> characters;
  KeyBindings keys;            // the player's own
  PictureWriter writePicture;  // none: F12 saves no picture, and says so
};

// The window could not be opened; the message says why.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether a window can be opened: a display is named in the environment and SDL's video
// starts on it.
bool windowAvailable();

// The game in a window of its own: the text screen in a PC font and colours, scaled sharply
// and centred on black, keys from the window's keyboard focus. The game pauses by Esc and
// the Pause key, while the window is minimised or hidden and when it loses the focus; Esc,
// Pause or a click on the picture goes on. Closing the window ends the run as RunEnded::closed,
// a signal from outside (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT) as RunEnded::signal, and the
// display going away (its X server killed) as RunEnded::displayLost.
class WindowHost final : private HostBackend, public LoopHost {
 public:
  // Throws FontError when the font cannot be used, WindowError when no window opens.
  WindowHost(const WindowOptions& options, HostParts parts);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  bool fullScreen() const { return fullScreen_; }
  void setFullScreen(bool on);
  // Draws the screen now, whatever the pacing of frames.
  void presentNow();
  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* sdlRenderer() const { return sdlRenderer_.get(); }
  const FramePresenter& presenter() const { return *presenter_; }

 private:
  // A window destroyed from outside may leave no event to wake on, only an X error, so a
  // wait looks again this often.
  static constexpr TimeNs kLookAgainNs = 1000 * kNsPerMs;

  // The backend's side of the loop.
  void present(const TextScreen& screen, std::vector<HostEvent>& events) override;
  TimeNs dueIn() const override;
  void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) override;
  void showPaused(bool paused) override;
  void perform(HostCommand command) override;

  void handle(const SDL_Event& event, std::vector<HostEvent>& events);
  bool framePending() const;
  void presentIfDue();
  bool hidden() const;
  void sleepFor(TimeNs duration);
  // F12: the screen as a PNG file, in the pictures folder or the current one.
  void savePicture();

  bool crtAspect_;
  PictureWriter writePicture_;
  bool fullScreen_ = false;
  PsfFont font_;
  ScreenPicture picture_;
  std::unique_ptr<WindowKeys> keys_;
  // SDL's parts, each given back by its owner, in the reverse of this order: the watch
  // outlives SDL's video (errors about the window come in until it has stopped), the video
  // the window, the window its renderer and the renderer the picture's presenter.
  struct VideoStop {
    void operator()(const void*) const;
  };
  struct WindowClose {
    void operator()(SDL_Window* window) const;
  };
  struct RendererClose {
    void operator()(SDL_Renderer* renderer) const;
  };
  std::unique_ptr<X11WindowWatch> watch_;
  std::unique_ptr<const void, VideoStop> video_;  // SDL's video part, while it runs
  std::unique_ptr<SDL_Window, WindowClose> window_;
  std::unique_ptr<SDL_Renderer, RendererClose> sdlRenderer_;
  std::unique_ptr<FramePresenter> presenter_;
  std::unique_ptr<EndSignals> endSignals_;  // while SDL's video runs
  // Frames are shown at most once a display frame; faster changes are gathered into one.
  TimeNs frameIntervalNs_ = 0;
  bool drawFailureReported_ = false;
  std::uint64_t presentedRevision_ = UINT64_MAX;
  bool needPresent_ = true;  // the window needs its picture again (exposed, resized...)
  TimeNs lastPresentNs_ = 0;
  bool closed_ = false;
  bool hiddenReported_ = false;
};

}  // namespace glix
