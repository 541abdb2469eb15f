#include "platform/sdl/window_host.h"

#include "console/command_line/text_lines.h"
#include "platform/common/message_without_waiting.h"
#include "platform/common/real_clock.h"
#include "platform/common/timespec_of.h"
#include "platform/common/titles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/picture/game_font.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/png_file.h"
#include "platform/picture/window_layout.h"
#include "platform/sdl/display_probe.h"
#include "platform/sdl/end_signals.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/quiet_standard_error.h"
#include "platform/sdl/window_keys.h"
#include "platform/sdl/x11_window_watch.h"

namespace glix {

namespace {

constexpr const char* kWindowTitle = kGameTitle;
constexpr const char* kPausedWindowTitle = kPausedGameTitle;
constexpr int kMaxStartingScale = 8;
// A display that has not answered by then is taken as none.
constexpr std::chrono::milliseconds kDisplayAnswerLimit{2000};

void setVideoHints() {
  // The program handles its own signals; a minimised window must not cost the game its pace,
  // and textures are scaled by whole pixels unless a texture says otherwise.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Drawn by SDL's software renderer into the window's own surface, sent to the display as
  // it is (X11's shared memory), not through an OpenGL texture: a step changes a few cells,
  // and only those go out, where a GL renderer draws and swaps the whole window each frame
  // (with Mesa's software GL, a dozen threads woken for each). The environment may still
  // choose another (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

std::string sdlFailure(const std::string& what) {
  return "cannot open a window: " + what + ": " + SDL_GetError();
}

// The scale asked for, or the largest whole scale at which the window fits the desktop. A
// window larger than the screen would open with its status rows off screen, so a scale asked
// for is lowered to fit, and the player is told.
int startingScale(int requested, int boxWidth, int boxHeight) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return requested > 0 ? requested : 1;
  const int scale =
      fittingScale(requested, usable.w, usable.h, boxWidth, boxHeight, kMaxStartingScale);
  if (requested > scale) {
    std::fprintf(stderr, "glix: --scale %d does not fit the screen (%dx%d); using %d\n", requested,
                 usable.w, usable.h, scale);
  }
  return scale;
}

// SDL tries one video driver after another, and those that find no display may say so on
// the standard error; SDL's own error says it in one line.
bool startVideo() {
  const QuietStandardError quiet;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// SDL falls back to drivers that show nothing when no display answers; a window there is
// a game nobody can see or close. They count only when the environment asks for them.
bool videoReachesAPlayer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && std::string_view(asked).find(name) != std::string_view::npos;
}

// The window events after which the window's picture must be drawn whole again; focus, the
// pointer coming and going and moves leave it as it stands.
bool needsWholeFrame(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
  }
}

// The font, or the default one in its place with a word on the standard error when it lacks
// some of the game's characters.
PsfFont loadFont(const WindowOptions& options) {
  std::string notice;
  PsfFont font = loadGameFont(options.fontPath, options.characters, notice);
  if (!notice.empty()) std::fprintf(stderr, "glix: %s\n", notice.c_str());
  return font;
}

}  // namespace

bool windowAvailable() {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    return false;
  }
  if (!whyNoDisplayAnswers(kDisplayAnswerLimit).empty()) return false;
  setVideoHints();
  if (!startVideo()) return false;
  const bool displays = videoReachesAPlayer() && SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return displays;
}

WindowHost::WindowHost(const WindowOptions& options, HostParts parts)
    : LoopHost(static_cast<HostBackend&>(*this), parts),
      crtAspect_(options.crtAspect),
      writePicture_(options.writePicture),
      font_(loadFont(options)),
      picture_(font_),
      keys_(std::make_unique<WindowKeys>(options.keys)) {
  // Asked before anything of Xlib's is used: a probe left waiting on a silent display holds
  // Xlib's global lock, which the watch's handler calls would wait for.
  if (const std::string why = whyNoDisplayAnswers(kDisplayAnswerLimit); !why.empty()) {
    throw WindowError("cannot open a window: " + why);
  }
  watch_ = std::make_unique<X11WindowWatch>();
  setVideoHints();
  if (!startVideo()) throw WindowError(sdlFailure("SDL video"));
  video_.reset(this);  // any non-null mark: the part is started
  if (!videoReachesAPlayer()) {
    // SDL says no more than that it fell back to a driver that shows nothing; a program out
    // of file descriptors is told so.
    const std::string shortage = descriptorShortage();
    throw WindowError("cannot open a window: " +
                      (shortage.empty() ? std::string("no display answers") : shortage));
  }
  const int boxWidth = picture_.pictureWidth();
  const int boxHeight = shownHeight(boxWidth, picture_.pictureHeight(), crtAspect_);
  const int scale = startingScale(options.scale, boxWidth, boxHeight);
  window_.reset(SDL_CreateWindow(
      kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, boxWidth * scale,
      boxHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (window_ == nullptr) throw WindowError(sdlFailure("the window"));
  SDL_SetWindowMinimumSize(window(), boxWidth / 4, boxHeight / 4);
  sdlRenderer_.reset(SDL_CreateRenderer(window(), -1, 0));
  if (sdlRenderer_ == nullptr)
    sdlRenderer_.reset(SDL_CreateRenderer(window(), -1, SDL_RENDERER_SOFTWARE));
  if (sdlRenderer_ == nullptr) throw WindowError(sdlFailure("the renderer"));
  presenter_ = std::make_unique<FramePresenter>(window(), sdlRenderer(), picture_, crtAspect_);
  if (!presenter_->makeTexture()) throw WindowError(sdlFailure("the texture"));
  // Shown only now: a renderer may have made the window afresh, and the player (or a test
  // looking for the window) must never see one that is about to go. Watched before it shows,
  // as it may be destroyed from then on.
  watch_->watch(window());
  SDL_ShowWindow(window());
  frameIntervalNs_ = presenter_->frameIntervalNs();
  SDL_StartTextInput();
  if (options.fullScreen) setFullScreen(true);
  endSignals_ = std::make_unique<EndSignals>();
}

WindowHost::~WindowHost() {
  endSignals_.reset();
  const X11WindowWatch::Drawing drawing;
  presenter_.reset();
  sdlRenderer_.reset();
  // Without its server, the window and SDL's video are left as they stand: SDL destroys a
  // window by waiting for the server to say it is gone, which never comes, and stopping the
  // video would close a connection that meets the break with no way back. The program ends
  // soon after.
  if (watch_ != nullptr && watch_->connectionLost()) {
    (void)window_.release();
    (void)video_.release();
  }
}

void WindowHost::VideoStop::operator()(const void*) const { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
void WindowHost::WindowClose::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void WindowHost::RendererClose::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}

void WindowHost::setFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullScreen_ = on;
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  needPresent_ = true;
}

void WindowHost::handle(const SDL_Event& event, std::vector<HostEvent>& events) {
  auto add = [&events](std::vector<HostEvent> more) {
    events.insert(events.end(), more.begin(), more.end());
  };
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;

    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        events.emplace_back(host_event::Focus{false});
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        events.emplace_back(host_event::Focus{true});
      }
      if (hidden() != hiddenReported_) {
        hiddenReported_ = hidden();
        events.emplace_back(host_event::Visibility{!hiddenReported_});
      }
      if (needsWholeFrame(event.window.event)) needPresent_ = true;
      break;
    case SDL_KEYDOWN: add(keys_->keyDown(event.key.keysym, event.key.repeat != 0)); break;
    case SDL_TEXTINPUT: add(keys_->textInput(event.text.text)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN: events.emplace_back(host_event::Command{HostCommand::resume}); break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture went with the device: the picture's is made afresh at the next frame.
      presenter_->deviceReset();
      [[fallthrough]];
    case SDL_RENDER_TARGETS_RESET: needPresent_ = true; break;
    default:
      if (const auto signal = endSignals_ ? endSignals_->signalOf(event) : std::nullopt) {
        events.emplace_back(RunEnded{RunEnded::How::signal, *signal});
      }
      break;
  }
}

void WindowHost::savePicture() {
  if (screen_ == nullptr) return;
  if (!writePicture_) {
    sayWithoutWaiting("glix: this window saves no pictures\n");
    return;
  }
  const PictureFolder folder = pictureFolder();
  if (!folder.problem.empty()) sayWithoutWaiting("glix: " + folder.problem + "\n");
  const NewPictureFile file = createPictureFile(folder.path, std::time(nullptr));
  if (file.fd < 0) {
    sayWithoutWaiting("glix: " + file.error + "\n");
    return;
  }
  try {
    writePicture_(file.fd, file.path, *screen_, font_);
    sayWithoutWaiting("glix: saved the screen as " + shown(file.path) + "\n");
  } catch (const PictureError& error) {
    // The game goes on without its picture.
    sayWithoutWaiting(std::string("glix: ") + error.what() + "\n");
  }
}

void WindowHost::perform(HostCommand command) {
  if (command == HostCommand::toggleFullScreen) setFullScreen(!fullScreen_);
  if (command == HostCommand::savePicture) savePicture();
}

void WindowHost::showPaused(bool paused) {
  // A steady sign outside the picture: the picture itself stays as it stood.
  SDL_SetWindowTitle(window(), paused ? kPausedWindowTitle : kWindowTitle);
}

void WindowHost::wait(TimeNs timeoutNs, std::vector<HostEvent>& events) {
  // Without its server, SDL's calls on the window fail at once: none is made any more.
  auto lost = [this] { return watch_->connectionLost(); };
  SDL_Event event;
  if (!closed_ && !lost() && timeoutNs > 0) {
    // Whole milliseconds in SDL's wait, which an event ends; what is left in a plain sleep.
    const TimeNs sleepMs = std::min<TimeNs>(timeoutNs, kLookAgainNs) / kNsPerMs;
    if (sleepMs > 0) {
      if (SDL_WaitEventTimeout(&event, static_cast<int>(sleepMs)) != 0) handle(event, events);
    } else {
      sleepFor(timeoutNs);
    }
  }
  while (!closed_ && !lost() && SDL_PollEvent(&event) != 0) handle(event, events);
  if (lost()) {
    events.emplace_back(RunEnded{RunEnded::How::displayLost});
    return;
  }
  // A window destroyed from outside is closed as by its close button.
  if (watch_->gone()) closed_ = true;
  if (closed_) events.emplace_back(RunEnded{RunEnded::How::closed});
}

bool WindowHost::hidden() const {
  return (SDL_GetWindowFlags(window()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void WindowHost::presentNow() {
  // A window destroyed from outside, or its display gone, is drawn no more; the next wait
  // ends the run.
  if (watch_->gone() || watch_->connectionLost()) return;
  const X11WindowWatch::Drawing drawing;
  const std::string problem = presenter_->present(screen_, needPresent_);
  if (problem.empty()) {
    if (screen_ != nullptr) presentedRevision_ = screen_->revision();
    needPresent_ = false;
  } else {
    // The frame is dropped and drawn whole at the next one; a renderer that keeps failing is
    // reported once.
    needPresent_ = true;
    if (!drawFailureReported_) sayWithoutWaiting("glix: cannot draw the window: " + problem + "\n");
    drawFailureReported_ = true;
  }
  lastPresentNs_ = realClockNow();
}

bool WindowHost::framePending() const {
  // A hidden window is drawn again when it shows, which sends an event.
  const bool changed = screen_ != nullptr && screen_->revision() != presentedRevision_;
  return (changed || needPresent_) && !hidden();
}

void WindowHost::presentIfDue() {
  if (!framePending()) return;
  if (realClockNow() - lastPresentNs_ < frameIntervalNs_ && lastPresentNs_ != 0) return;
  presentNow();
}

void WindowHost::present(const TextScreen&, std::vector<HostEvent>&) { presentIfDue(); }

TimeNs WindowHost::dueIn() const {
  if (!framePending()) return kLookAgainNs;
  return std::max<TimeNs>(lastPresentNs_ + frameIntervalNs_ - realClockNow(), 0);
}

void WindowHost::sleepFor(TimeNs duration) {
  const timespec pause = timespecOf(duration);
  nanosleep(&pause, nullptr);
}

}  // namespace glix
