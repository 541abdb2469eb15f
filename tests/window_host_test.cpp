#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <thread>

#include "console/host_loop/headless_host.h"
#include "console/machine/console.h"
#include "full_pipe.h"
#include "platform/picture/screen_png.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/window_host.h"
#include "png_reader.h"
#include "sdl_fixture.h"
#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;
using testing::ReadPicture;
using testing::readPng;
using testing::ScopedEnv;
using testing::TempFile;

// The window host on SDL's offscreen video driver with its software renderer: real windows,
// events and pixels, without a display.
class WindowHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window surface of the software renderer stays in memory, without any GL behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  WindowHostTest() {
    WindowOptions options;
    options.fontPath = font.path();
    options.scale = 1;
    // As glix's window writes them, by the picture library (there in a module of its own).
    options.writePicture = [](int fd, const std::string& path, const TextScreen& screen,
                              const PsfFont& face) { writeScreenPng(fd, path, screen, face); };
    host = std::make_unique<WindowHost>(options, HostParts{clock, sink, stick});
    console = std::make_unique<Console>(*host);
    console->screen().setWidth(40);
  }

  void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    console->screen().pokeByte(static_cast<float>(2 * column + 80 * row), character);
    console->screen().pokeByte(static_cast<float>(2 * column + 80 * row + 1), attribute);
  }

  // The window's pixels as 0xAARRGGBB.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  };

  // A fresh frame after the window was given this size, which it must keep.
  Picture frameAt(int width, int height) {
    SDL_SetWindowSize(host->window(), width, height);
    host->presentNow();
    Picture picture;
    SDL_GetRendererOutputSize(host->sdlRenderer(), &picture.width, &picture.height);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    picture.pixels.resize(static_cast<std::size_t>(picture.width * picture.height));
    EXPECT_EQ(SDL_RenderReadPixels(host->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   picture.pixels.data(), picture.width * 4),
              0)
        << SDL_GetError();
    return picture;
  }

  void push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
  }
  void pushKey(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    push(event);
  }
  void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    push(event);
  }
  std::string read() { return std::string(console->readKey().view()); }

  TempFile font{makePsf1(16, identityOrder())};
  PausableClock clock{realClockNow};
  ToneLog sink;
  ManualStick stick;
  std::unique_ptr<WindowHost> host;
  std::unique_ptr<Console> console;
};

TEST_F(WindowHostTest, ShowsTheCellsAtWholeScalesCentredOnBlack) {
  put(0, 0, 1, 12);
  put(39, 24, 219, 9);
  const struct {
    int width, height, x0, y0, scale;
  } sizes[] = {{640, 400, 0, 0, 1}, {1300, 900, 10, 50, 2}, {1920, 1200, 0, 0, 3}};
  for (const auto& size : sizes) {
    const Picture window = frameAt(size.width, size.height);
    if (HasFailure()) return;
    const auto at = [&](int x, int y) { return window.at(x, y); };
    // The head's glyph in light red, each glyph pixel two picture pixels wide.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool lit = ((fixtureGlyphRow(1, y) >> (7 - x / 2)) & 1) != 0;
        const std::uint32_t shown = at(size.x0 + x * size.scale, size.y0 + y * size.scale);
        ASSERT_EQ(shown, lit ? 0xFFFF5555u : 0xFF000000u)
            << size.width << "x" << size.height << " pixel " << x << "," << y;
      }
    }
    const int right = size.x0 + 640 * size.scale - 1;
    const int bottom = size.y0 + 400 * size.scale - 1;
    const bool lit = (fixtureGlyphRow(219, 15) & 1) != 0;
    EXPECT_EQ(at(right, bottom), lit ? 0xFF5555FFu : 0xFF000000u);
    if (size.x0 > 0) {
      EXPECT_EQ(at(size.x0 - 1, size.y0), 0xFF000000u);
    }
    if (size.y0 > 0) {
      EXPECT_EQ(at(size.x0, size.y0 - 1), 0xFF000000u);
    }
  }
}

// A frame goes to the display only when the picture changed, and then only the cells that
// changed: at scale 2, one cell poked is one 32x32 area sent, and what the window shows is
// pixel for pixel the frame that drawing it whole would show. Waits with nothing new send
// nothing.
TEST_F(WindowHostTest, FramesOnlyWhenThePictureChangesAndOnlyItsChangedArea) {
  for (int column = 0; column < 40; ++column)
    put(column, 3, static_cast<std::uint8_t>('A' + column % 26), 14);
  frameAt(1280, 800);
  if (HasFailure()) return;
  host->pollInput();  // the window's own news of its new size
  host->presentNow();
  const std::uint64_t shown = host->presenter().framesShown();
  host->waitUntil(host->now() + 50 * kNsPerMs, false);
  host->presentNow();
  EXPECT_EQ(host->presenter().framesShown(), shown) << "a frame with nothing new in it";

  put(5, 3, 2, 10);  // the same text: no pixel changes
  put(6, 3, static_cast<std::uint8_t>('A' + 6), 14);
  put(7, 4, 219, 0x1C);
  host->waitUntil(host->now() + 50 * kNsPerMs, false);
  EXPECT_EQ(host->presenter().framesShown(), shown + 1);
  EXPECT_EQ(host->presenter().lastShownArea(), (PictureRect{5 * 32, 3 * 32, 3 * 32, 2 * 32}));
  const Picture part = frameAt(1280, 800);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(host->window());
  push(exposed);
  host->pollInput();
  const Picture whole = frameAt(1280, 800);
  EXPECT_EQ(host->presenter().lastShownArea(), (PictureRect{0, 0, 1280, 800}));
  EXPECT_EQ(host->presenter().framesShown(), shown + 2);
  EXPECT_TRUE(part.pixels == whole.pixels) << "the part drawn differs from the whole frame";
}

TEST_F(WindowHostTest, OtherSizesAreFilledAndLoseNoPixel) {
  // Two rows of text in light red on black, as the window's own renderer draws them.
  for (int column = 0; column < 40; ++column) {
    put(column, 0, static_cast<std::uint8_t>('A' + column % 26), 12);
    put(column, 1, static_cast<std::uint8_t>('a' + column % 26), 12);
  }
  const PsfFont psf = PsfFont::load(font.path());
  ScreenPicture source(psf);
  source.draw(console->screen());
  const struct {
    int width, height;
    PictureRect place;
  } sizes[] = {
      {1280, 720, {64, 0, 1152, 720}},   // full screen on a wide display
      {320, 200, {0, 0, 320, 200}},      // shrunk below scale 1
      {1000, 900, {0, 137, 1000, 625}},  // a window dragged to any size
  };
  for (const auto& size : sizes) {
    const Picture window = frameAt(size.width, size.height);
    if (HasFailure()) return;
    const auto at = [&](int x, int y) { return window.at(x, y); };
    const PictureRect& place = size.place;
    // Each picture pixel, where its centre lands, still shows: lit as some red, unlit never
    // as the full colour.
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int outX = place.x + (2 * x + 1) * place.width / 1280;
        const int outY = place.y + (2 * y + 1) * place.height / 800;
        const bool lit = source.pixels()[static_cast<std::size_t>(y * 640 + x)] != 0xFF000000u;
        const std::uint32_t shown = at(outX, outY);
        if (lit) {
          ASSERT_NE(shown, 0xFF000000u)
              << size.width << "x" << size.height << " lost " << x << "," << y;
        } else {
          ASSERT_NE(shown, 0xFFFF5555u)
              << size.width << "x" << size.height << " smeared " << x << "," << y;
        }
      }
    }
    if (place.x > 0) {
      EXPECT_EQ(at(place.x - 1, place.y), 0xFF000000u);
      EXPECT_EQ(at(place.x + place.width, place.y), 0xFF000000u);
    }
    if (place.y > 0) {
      EXPECT_EQ(at(place.x, place.y - 1), 0xFF000000u);
    }
  }
}

TEST_F(WindowHostTest, APictureLostWithTheDeviceIsMadeAgain) {
  // The first lit pixel of the block's top row, two picture pixels to each glyph pixel.
  int lit = 0;
  while (((fixtureGlyphRow(219, 0) >> (7 - lit)) & 1) == 0) ++lit;
  put(0, 0, 219, 12);
  ASSERT_EQ(frameAt(640, 400).at(2 * lit, 0), 0xFFFF5555u);
  put(0, 0, 219, 9);
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  push(reset);
  host->pollInput();
  EXPECT_EQ(frameAt(640, 400).at(2 * lit, 0), 0xFF5555FFu);
}

TEST_F(WindowHostTest, KeyEventsReachTheTypeAheadBuffer) {
  console->screen().selectSegment(0);
  console->screen().pokeByte(1047, 80);  // the game's lock state: Caps Lock on
  pushKey(SDLK_j);
  pushText("j");
  pushKey(SDLK_1);
  pushText("1");
  pushKey(SDLK_RIGHT);
  pushKey(SDLK_RIGHT, KMOD_NONE, true);  // held: the host repeats it
  pushKey(SDLK_RIGHT, KMOD_NONE, true);
  host->pollInput();
  EXPECT_EQ(read(), "J");
  EXPECT_EQ(read(), "1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read(), std::string("\0M", 2));
  EXPECT_EQ(read(), "");
}

TEST_F(WindowHostTest, WaitsHoldTheirDeadlineUnlessAKeyMayWakeThem) {
  const TimeNs start = host->now();
  host->waitUntil(start + 20 * kNsPerMs, false);
  EXPECT_GE(host->now(), start + 20 * kNsPerMs);

  pushKey(SDLK_SPACE);
  const TimeNs deadline = host->now() + 30'000 * kNsPerMs;
  host->waitUntil(deadline, true);
  EXPECT_LT(host->now(), deadline) << "a waiting key must end the wait";
  EXPECT_EQ(read(), " ");
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheProgramAndItsSound) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_THROW(host->waitUntil(host->now() + kNsPerMs, true), RunEnded);
  EXPECT_EQ(sink.stops, 1);
  // Every later wait or poll ends the same way, so nothing can carry on.
  try {
    host->pollInput();
    ADD_FAILURE() << "a poll after the close went on";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended, RunEnded{RunEnded::How::closed});
  }
}

// A signal from outside wakes the window's wait and ends the run by it, as the terminal's
// loop does: the program finishes its recording and keeps the game before it ends by it.
TEST_F(WindowHostTest, ASignalFromOutsideEndsTheRunThroughTheLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    WindowOptions options;
    options.fontPath = font.path();
    options.scale = 1;
    host.reset();
    host = std::make_unique<WindowHost>(options, HostParts{clock, sink, stick});
    ASSERT_EQ(::kill(::getpid(), signal), 0);
    const TimeNs deadline = host->now() + 30'000 * kNsPerMs;
    try {
      host->waitUntil(deadline, false);
      ADD_FAILURE() << "signal " << signal << " did not end the wait";
    } catch (const RunEnded& ended) {
      EXPECT_EQ(ended, (RunEnded{RunEnded::How::signal, signal}));
    }
    EXPECT_LT(host->now(), deadline);
  }
}

// Closing the window at a prompt, where the speaker sleeps, ends without waking it: a woken
// device would be opened only to be played out and closed again on the way out.
TEST(WindowClose, LeavesASleepingSpeakerAsleep) {
  const ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  const ScopedEnv audio("SDL_AUDIODRIVER", "disk");
  const ScopedEnv output("SDL_DISKAUDIOFILE", "/dev/null");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  PausableClock clock(realClockNow);
  SdlSession session(SoundOptions{}, [&clock] { return clock.now(); });
  SdlAudioSink* speaker = session.speaker();
  ASSERT_NE(speaker, nullptr);
  const auto giveUp =
      std::chrono::steady_clock::now() + SdlAudioSink::kStayAwake + std::chrono::seconds(5);
  while (speaker->awake() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(speaker->awake());
  const int wakeUps = speaker->wakeUps();
  const TempFile font{makePsf1(16, identityOrder())};
  WindowOptions options;
  options.fontPath = font.path();
  options.scale = 1;
  ManualStick stick;
  WindowHost host(options, HostParts{clock, session.audio(), stick});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_THROW(host.pollInput(), RunEnded);
  // The speaker's own thread opens the device when woken: once it has seen all it was
  // handed and sleeps again, the device is as it stays.
  const auto settledBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!speaker->settled() && std::chrono::steady_clock::now() < settledBy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(speaker->settled());
  EXPECT_FALSE(speaker->awake()) << "closing woke the speaker";
  EXPECT_EQ(speaker->wakeUps(), wakeUps);
}

TEST_F(WindowHostTest, AScaleTooLargeForTheScreenIsLoweredOnceWithAWord) {
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  WindowOptions options;
  options.fontPath = font.path();
  options.scale = 16;
  ::testing::internal::CaptureStderr();
  const WindowHost large(options, HostParts{clock, sink, stick});
  const std::string said = ::testing::internal::GetCapturedStderr();
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(large.window(), &width, &height);
  const int scale = std::max(std::min(usable.w / 640, usable.h / 400), 1);
  EXPECT_EQ(width, 640 * scale);
  EXPECT_EQ(height, 400 * scale);
  EXPECT_EQ(said, "glix: --scale 16 does not fit the screen (" + std::to_string(usable.w) + "x" +
                      std::to_string(usable.h) + "); using " + std::to_string(scale) + "\n");
}

// The Pause key is the window's own: the game never sees it. While paused the game's clock
// and its sound stand still, the title says so, keys are not taken, and a wait does not end
// however long it lasts, until Pause comes again.
TEST_F(WindowHostTest, ThePauseKeyStandsTheGameStillUntilPressedAgain) {
  pushKey(SDLK_PAUSE);
  host->pollInput();
  ASSERT_TRUE(host->paused());
  EXPECT_TRUE(sink.paused);
  EXPECT_STREQ(SDL_GetWindowTitle(host->window()), "GLIX - paused");
  const TimeNs frozen = host->now();
  pushKey(SDLK_1);
  pushText("1");
  host->pollInput();
  EXPECT_EQ(host->now(), frozen);

  // Read before the other thread starts its sleep, so that the pause lasts at least 60 ms
  // of real time after it.
  const TimeNs realStart = realClockNow();
  std::thread later([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    pushKey(SDLK_PAUSE);
  });
  host->waitUntil(frozen + kNsPerMs, true);
  const TimeNs realWaited = realClockNow() - realStart;
  later.join();
  EXPECT_FALSE(host->paused());
  EXPECT_FALSE(sink.paused);
  EXPECT_STREQ(SDL_GetWindowTitle(host->window()), "GLIX");
  EXPECT_GE(realWaited, 60 * kNsPerMs);
  EXPECT_GE(host->now(), frozen + kNsPerMs);
  EXPECT_LT(host->now() - frozen, realWaited - 50 * kNsPerMs) << "the pause counted as play";
  EXPECT_EQ(read(), "") << "neither Pause nor a key typed while paused reaches the game";
}

// P pauses as Pause does; the focus lost pauses until the player says so, P or a click.
TEST_F(WindowHostTest, EscAndTheFocusLostPauseUntilEscOrAClick) {
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event focusGained = focusLost;
  focusGained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  const auto pressEsc = [this] { pushKey(SDLK_ESCAPE); };
  struct Case {
    const char* what;
    std::function<void()> pause;
    std::function<void()> resume;
  };
  const Case cases[] = {
      {"Esc, then Esc", pressEsc, pressEsc},
      {"the focus lost and back, then a click",
       [&] {
         push(focusLost);
         push(focusGained);
       },
       [&] { push(click); }},
      {"the focus lost, then Esc", [&] { push(focusLost); }, pressEsc},
  };
  for (const Case& c : cases) {
    c.pause();
    host->pollInput();
    EXPECT_TRUE(host->paused()) << c.what;
    EXPECT_TRUE(sink.paused) << c.what;
    EXPECT_STREQ(SDL_GetWindowTitle(host->window()), "GLIX - paused") << c.what;
    pushKey(SDLK_1);
    pushText("1");
    host->pollInput();
    c.resume();
    host->pollInput();
    EXPECT_FALSE(host->paused()) << c.what;
    EXPECT_STREQ(SDL_GetWindowTitle(host->window()), "GLIX") << c.what;
    EXPECT_EQ(read(), "") << c.what
                          << ": neither Esc nor a key typed while paused reaches the game";
  }
  // P is a steering key like the others: it reaches the game and pauses nothing.
  pushKey(SDLK_p);
  pushText("p");
  host->pollInput();
  EXPECT_FALSE(host->paused());
  EXPECT_EQ(read(), "p");  // small: nothing here has set the emulated Caps Lock
}

TEST_F(WindowHostTest, AHiddenWindowPausesUntilShownAgain) {
  SDL_HideWindow(host->window());
  host->pollInput();
  EXPECT_TRUE(host->paused());
  SDL_ShowWindow(host->window());
  host->pollInput();
  EXPECT_FALSE(host->paused());
}

TEST_F(WindowHostTest, F11TogglesFullScreen) {
  pushKey(SDLK_F11);
  host->pollInput();
  EXPECT_TRUE(host->fullScreen());
  pushKey(SDLK_RETURN, KMOD_LALT);
  host->pollInput();
  EXPECT_FALSE(host->fullScreen());
  EXPECT_EQ(read(), "") << "neither key is a keystroke of the game";
}

// F12 is the window's own: it saves the screen as the window draws it, at scale 1, under a
// dated name in the pictures folder, and says where; the game never sees the key.
TEST_F(WindowHostTest, F12SavesThePictureOfTheScreenInThePicturesFolder) {
  const TempFile folder{{}, "unused"};
  const std::string directory = folder.path().substr(0, folder.path().rfind('/'));
  const ScopedEnv pictures("XDG_PICTURES_DIR", directory);
  put(0, 0, 1, 12);
  put(39, 24, 178, 65);
  SDL_SetWindowSize(host->window(), 1300, 900);
  ::testing::internal::CaptureStderr();
  pushKey(SDLK_F12);
  host->pollInput();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read(), "") << "F12 is not a keystroke of the game";

  const std::string lead = "glix: saved the screen as ";
  ASSERT_EQ(said.rfind(lead, 0), 0u) << said;
  ASSERT_EQ(said.back(), '\n');
  const std::string path = said.substr(lead.size(), said.size() - lead.size() - 1);
  EXPECT_TRUE(std::regex_match(path, std::regex(directory + R"(/glix-\d{4}-\d\d-\d\d-\d{6}\.png)")))
      << path;
  const ReadPicture picture = readPng(path);
  std::remove(path.c_str());
  ASSERT_EQ(picture.error, "");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool head = ((fixtureGlyphRow(1, y) >> (7 - x / 2)) & 1) != 0;
      ASSERT_EQ(picture.at(x, y), head ? 0xFFFF5555u : 0xFF000000u) << x << "," << y;
      const bool wall = ((fixtureGlyphRow(178, y) >> (7 - x / 2)) & 1) != 0;
      ASSERT_EQ(picture.at(624 + x, 384 + y), wall ? 0xFF0000AAu : 0xFFAA0000u) << x << "," << y;
    }
  }
}

TEST_F(WindowHostTest, APictureThatCannotBeSavedIsReportedAndPlayGoesOn) {
  // A folder where no file can be made, whoever runs the test.
  const ScopedEnv pictures("XDG_PICTURES_DIR", "/proc");
  ::testing::internal::CaptureStderr();
  pushKey(SDLK_F12);
  pushKey(SDLK_RIGHT);
  host->pollInput();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(
      std::regex_match(said, std::regex(R"(glix: cannot write /proc/glix-[-0-9]+\.png: .+\n)")))
      << said;
  EXPECT_EQ(read(), std::string("\0M", 2));
}

// The standard error a pipe that nobody reads, and full: F12 saves the picture all the same,
// and the key after it is taken at once, the message that could not go being dropped.
TEST_F(WindowHostTest, AFullStandardErrorNeverStopsPlay) {
  const TempFile folder{{}, "unused"};
  const ScopedEnv pictures("XDG_PICTURES_DIR", folder.path().substr(0, folder.path().rfind('/')));
  testing::FullPipe full;
  const int savedError = dup(STDERR_FILENO);
  ASSERT_GE(dup2(full.writeEnd(), STDERR_FILENO), 0);
  pushKey(SDLK_F12);
  pushKey(SDLK_RIGHT);
  auto polled = std::async(std::launch::async, [this] { host->pollInput(); });
  const bool done = polled.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  if (!done) full.drain();  // lets a blocked write go on, so that the test can end
  polled.wait();
  dup2(savedError, STDERR_FILENO);
  close(savedError);
  ASSERT_TRUE(done) << "F12 waited for room in the standard error";
  EXPECT_EQ(read(), std::string("\0M", 2));
}

TEST(WindowAvailable, NeedsADisplayOrAVideoDriver) {
  const char* saved[] = {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                         std::getenv("SDL_VIDEODRIVER")};
  const std::string copies[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                saved[2] ? saved[2] : ""};
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(windowAvailable());
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_TRUE(windowAvailable());
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  for (int i = 0; i < 3; ++i) {
    if (saved[i] != nullptr)
      setenv(names[i], copies[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace glix
