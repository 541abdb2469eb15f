#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "console/host_loop/host_loop.h"
#include "console/machine/input.h"
#include "console/machine/text_screen.h"
#include "platform/common/key_bindings.h"
#include "platform/common/pc_keys.h"
#include "platform/picture/psf_font.h"
#include "platform/picture/screen_picture.h"

namespace glix {

// The browser's clock, in nanoseconds since the page opened.
TimeNs browserNow();

// The game in a browser page: the text screen on a canvas in a PC font and colours, keys
// from the page's keydown events, waits that give the browser control back. The page calls
// in (keys, the tab hidden or shown, the focus, a click on the picture) only while the game
// waits, as the browser runs one thing at a time; what it says is handed to the loop at the
// end of that wait.
class WebHost final : private HostBackend, public LoopHost {
 public:
  WebHost(const PsfFont& font, HostParts parts);

  void toneRequested(float frequency, float lengthClockTicks) override;

  // From the page. Returns whether the page must keep the browser from acting on the key.
  bool keyDown(std::string_view code, std::string_view key, KeyModifiers modifiers, bool repeat);
  void tabHidden(bool hidden);
  void focusChanged(bool gained);
  void pictureTouched();
  void bindKeys(KeyBindings bindings) { bindings_ = std::move(bindings); }

 private:
  // The backend's side of the loop.
  void present(const TextScreen& screen, std::vector<HostEvent>& events) override;
  void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) override;
  void showPaused(bool paused) override;
  void perform(HostCommand command) override;

  ScreenPicture renderer_;
  std::uint64_t shownRevision_ = UINT64_MAX;
  std::vector<HostEvent> pending_;  // what the page said since the loop last took it
  KeyBindings bindings_;            // the player's own, from the page's settings
};

}  // namespace glix
