#include "platform/web/page_events.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "platform/picture/window_layout.h"
#include "platform/web/page_calls.h"

namespace glix {

namespace {
WebHost* listener = nullptr;
// The player's keys as the page last gave them, for a host started afterwards too.
KeyBindings pageBindings;
std::string bindingsError;
}  // namespace

PageEvents::PageEvents(WebHost& host) {
  listener = &host;
  host.bindKeys(pageBindings);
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

// The player's own keys, as lines of the key file's form ("w up"). Returns what is wrong with
// the first line that cannot be read, or an empty text; the lines before it are bound.
EMSCRIPTEN_KEEPALIVE const char* glix_bind_keys(const char* text) {
  glix::KeyBindings::Read read = glix::KeyBindings::read(text);
  glix::pageBindings = read.bindings;
  glix::bindingsError = read.error;
  if (glix::listener != nullptr) glix::listener->bindKeys(std::move(read.bindings));
  return glix::bindingsError.c_str();
}

// A click or a tap on the picture.
EMSCRIPTEN_KEEPALIVE void glix_picture_touched() {
  if (glix::listener != nullptr) glix::listener->pictureTouched();
}
}

extern "C" {

// Where the picture goes on a screen area of `width` x `height` device pixels, as the window
// places it, in the 4:3 shape of a CRT when `crtAspect` is 1: `plan` gets x, y, width,
// height, 1 to blend (0 to copy pixels), and the whole enlargement across and down that
// comes before the blend.
EMSCRIPTEN_KEEPALIVE void glix_plan_scaling(int width, int height, int pictureWidth,
                                            int pictureHeight, int crtAspect, int* plan) {
  const glix::ScalePlan scaling =
      glix::planScaling(width, height, pictureWidth, pictureHeight, crtAspect != 0);
  const int values[] = {scaling.place.x,      scaling.place.y,       scaling.place.width,
                        scaling.place.height, scaling.blend ? 1 : 0, scaling.prescaleX,
                        scaling.prescaleY};
  for (int i = 0; i < 7; ++i) plan[i] = values[i];
}
}
