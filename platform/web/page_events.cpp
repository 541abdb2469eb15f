#include "platform/web/page_events.h"

#include <emscripten.h>

#include "platform/picture/window_layout.h"
#include "platform/web/page_calls.h"

namespace glix {

namespace {
WebHost* listener = nullptr;
}  // namespace

PageEvents::PageEvents(WebHost& host) {
  listener = &host;
  // A page opened in a tab that does not show starts paused; no event would say so.
  host.tabHidden(page::tabHidden());
}
PageEvents::~PageEvents() { listener = nullptr; }

}  // namespace glix

// The page calls these from its event handlers, while the game waits.
extern "C" {

// `flags`: 1 Shift, 2 Ctrl, 4 Alt, 8 a repeat. Returns 1 when the page must keep the browser
// from acting on the key.
EMSCRIPTEN_KEEPALIVE int glix_key_down(const char* code, const char* key, int flags) {
  if (glix::listener == nullptr) return 0;
  const glix::KeyModifiers modifiers{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
  return glix::listener->keyDown(code, key, modifiers, (flags & 8) != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void glix_tab_hidden(int hidden) {
  if (glix::listener != nullptr) glix::listener->tabHidden(hidden != 0);
}

// The page gained (1) or lost (0) the keyboard focus.
EMSCRIPTEN_KEEPALIVE void glix_focus(int gained) {
  if (glix::listener != nullptr) glix::listener->focusChanged(gained != 0);
}

// A click or a tap on the picture.
EMSCRIPTEN_KEEPALIVE void glix_picture_touched() {
  if (glix::listener != nullptr) glix::listener->pictureTouched();
}
}

extern "C" {

// Where the picture goes on a screen area of `width` x `height` device pixels, as the window
// places it: `plan` gets x, y, width, height, 1 to blend (0 to copy pixels), and the whole
// enlargement across and down that comes before the blend.
EMSCRIPTEN_KEEPALIVE void glix_plan_scaling(int width, int height, int pictureWidth,
                                            int pictureHeight, int* plan) {
  const glix::ScalePlan scaling =
      glix::planScaling(width, height, pictureWidth, pictureHeight, false);
  const int values[] = {scaling.place.x,      scaling.place.y,       scaling.place.width,
                        scaling.place.height, scaling.blend ? 1 : 0, scaling.prescaleX,
                        scaling.prescaleY};
  for (int i = 0; i < 7; ++i) plan[i] = values[i];
}
}
