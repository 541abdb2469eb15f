#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cmath>

#include "console/machine/palette.h"
#include "platform/web/page_calls.h"
#include "platform/web/screen_cells.h"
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

// A timer counts whole milliseconds (the page rounds a wait up to them); a wait shorter than
// one gives the browser control without a timer and looks at the clock again. Turning the
// event loop for longer would keep the browser busy for nothing: a turn is a wake-up.
constexpr TimeNs kShortestTimerNs = kNsPerMs;

}  // namespace

TimeNs browserNow() { return std::llround(emscripten_get_now() * 1e6); }

WebHost::WebHost(const PsfFont& font, HostParts parts)
    : LoopHost(static_cast<HostBackend&>(*this), parts), renderer_(font, kCanvasPalette) {
  page::showPicture(renderer_.pixels().data(), renderer_.pictureWidth(), renderer_.pictureHeight());
}

void WebHost::present(const TextScreen& screen, std::vector<HostEvent>&) {
  shareScreenCells(screen);
  if (screen.revision() == shownRevision_) return;
  shownRevision_ = screen.revision();
  if (!renderer_.draw(screen)) return;
  const PictureRect area = renderer_.changedArea();
  page::pictureChanged(area.x, area.y, area.width, area.height);
}

void WebHost::wait(TimeNs timeoutNs, std::vector<HostEvent>& events) {
  if (pending_.empty() && timeoutNs > 0) {
    if (timeoutNs == kNothingDue) {
      page::wait(-1.0);  // until the page wakes the game
    } else {
      page::wait(timeoutNs < kShortestTimerNs ? 0.0 : static_cast<double>(timeoutNs) / 1e6);
    }
  }
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void WebHost::toneRequested(float frequency, float lengthClockTicks) {
  page::logToneRequest(frequency, lengthClockTicks);
}

bool WebHost::keyDown(std::string_view code, std::string_view key, KeyModifiers modifiers,
                      bool repeat) {
  WebKeyDown down = webKeyDown(code, key, modifiers, repeat, bindings_);
  pending_.insert(pending_.end(), down.events.begin(), down.events.end());
  return down.used;
}

void WebHost::tabHidden(bool hidden) { pending_.emplace_back(host_event::Visibility{!hidden}); }
void WebHost::focusChanged(bool gained) { pending_.emplace_back(host_event::Focus{gained}); }
void WebHost::pictureTouched() { pending_.emplace_back(host_event::Command{HostCommand::resume}); }

void WebHost::showPaused(bool paused) { page::setPaused(paused); }

void WebHost::perform(HostCommand command) {
  if (command == HostCommand::toggleFullScreen) page::toggleFullScreen();
}

}  // namespace glix
