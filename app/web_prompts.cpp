#include "app/web_prompts.h"

#include <emscripten.h>

#include "game/prompts.h"

namespace glix::web {

namespace {
const TextScreen* watched = nullptr;
}  // namespace

PromptWatch::PromptWatch(const TextScreen& screen) { watched = &screen; }
PromptWatch::~PromptWatch() { watched = nullptr; }

}  // namespace glix::web

extern "C" {

// The keys the screen asks for: 0 none, 1 the skill's, 2 the controls', 3 play again or quit.
// The page calls in only while the game waits, when the screen is the one last drawn.
EMSCRIPTEN_KEEPALIVE int glix_keys_asked() {
  if (glix::web::watched == nullptr) return 0;
  return static_cast<int>(glix::keysAsked(*glix::web::watched));
}
}
