#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cmath>

#include "console/palette.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_keys.h"

namespace glix {

namespace {

// The 16 text colours as a canvas keeps its pixels: the bytes red, green, blue and alpha in
// memory order, which is 0xAABBGGRR on a little-endian machine such as WebAssembly.
constexpr std::array<std::uint32_t, 16> kCanvasPalette = [] {
  std::array<std::uint32_t, 16> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb colour = kPalette[i];
    pixels[i] = 0xFF000000u | std::uint32_t{colour.blue} << 16 | std::uint32_t{colour.green} << 8 |
                colour.red;
  }
  return pixels;
}();

// Browsers hold back timers set from timers, a few deep, to 4 ms at least; waits shorter
// than this give the browser control without a timer and look at the clock again.
constexpr TimeNs kShortestTimerNs = 5 * kNsPerMs;

}  // namespace

TimeNs browserNow() { return std::llround(emscripten_get_now() * 1e6); }

WebHost::WebHost(const PsfFont& font, PausableClock& clock, AudioSink& audio, StickSource& stick)
    : clock_(clock), audio_(audio), stick_(stick), renderer_(font, kCanvasPalette) {
  page::showPicture(renderer_.pixels().data(), renderer_.pictureWidth(), renderer_.pictureHeight());
}

void WebHost::showChanges() {
  if (screen_ == nullptr || screen_->revision() == shownRevision_) return;
  shownRevision_ = screen_->revision();
  if (!renderer_.draw(*screen_)) return;
  const PictureRect area = renderer_.changedArea();
  page::pictureChanged(area.x, area.y, area.width, area.height);
}

void WebHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  showChanges();
  for (;;) {
    if (paused()) {
      // Nothing moves until the page wakes the game: the Pause key or the tab shown again.
      page::wait(-1.0);
      continue;
    }
    if (wakeOnKey && keyboard_ != nullptr && keyboard_->hasKey()) return;
    const TimeNs left = deadline - now();
    if (left <= 0) return;
    page::wait(left < kShortestTimerNs ? 0.0 : static_cast<double>(left) / 1e6);
    showChanges();
  }
}

void WebHost::toneRequested(float frequency, float lengthClockTicks) {
  page::logToneRequest(frequency, lengthClockTicks);
}

bool WebHost::keyDown(std::string_view code, std::string_view key, KeyModifiers modifiers,
                      bool repeat) {
  const WebKeyDown down = webKeyDown(code, key, modifiers, repeat);
  if (down.togglePause) {
    pausedByKey_ = !pausedByKey_;
    updatePause();
  }
  if (down.toggleFullScreen) page::toggleFullScreen();
  // Keys pressed while the game stands still would act on a moment that does not move.
  if (keyboard_ != nullptr && !paused()) {
    for (const KeyPress& press : down.keys) keyboard_->press(press);
  }
  return down.used;
}

void WebHost::tabHidden(bool hidden) {
  pausedWhileHidden_ = hidden;
  updatePause();
}

void WebHost::updatePause() {
  const bool paused = pausedByKey_ || pausedWhileHidden_;
  if (paused == clock_.paused()) return;
  clock_.setPaused(paused);
  audio_.setPaused(paused);
  page::setPaused(paused);
}

}  // namespace glix
