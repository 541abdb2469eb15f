#pragma once

#include <cstdint>
#include <string_view>

#include "console/host.h"
#include "console/input.h"
#include "console/pausable_clock.h"
#include "console/text_screen.h"
#include "platform/common/pc_keys.h"
#include "platform/picture/psf_font.h"
#include "platform/picture/screen_picture.h"

namespace glix {

// The browser's clock, in nanoseconds since the page opened.
TimeNs browserNow();

// The game in a browser page: the text screen on a canvas in a PC font and colours, keys
// from the page's keydown events, waits that give the browser control back. The page calls
// in (keys, the tab hidden or shown) only while the game waits, as the browser runs one
// thing at a time.
class WebHost final : public ConnectedHost {
 public:
  WebHost(const PsfFont& font, PausableClock& clock, AudioSink& audio, StickSource& stick);

  TimeNs now() const override { return clock_.now(); }
  void waitUntil(TimeNs deadline, bool wakeOnKey) override;
  void pollInput() override {}
  AudioSink& audio() override { return audio_; }
  StickSource& stick() override { return stick_; }
  void toneRequested(float frequency, float lengthClockTicks) override;

  // From the page. Returns whether the page must keep the browser from acting on the key.
  bool keyDown(std::string_view code, std::string_view key, KeyModifiers modifiers, bool repeat);
  void tabHidden(bool hidden);

  bool paused() const { return clock_.paused(); }

 private:
  void showChanges();
  void updatePause();

  PausableClock& clock_;
  AudioSink& audio_;
  StickSource& stick_;
  ScreenPicture renderer_;
  std::uint64_t shownRevision_ = UINT64_MAX;
  bool pausedByKey_ = false;
  bool pausedWhileHidden_ = false;
};

}  // namespace glix
