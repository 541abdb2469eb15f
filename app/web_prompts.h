#pragma once

#include "console/machine/text_screen.h"

namespace glix::web {

// While one lives, the page may ask which keys the prompt on `screen` asks for
// (glix_keys_asked), to offer them as touch buttons: the game's own prompts, found in its
// cells, so that the page restates none of them.
class PromptWatch {
 public:
  explicit PromptWatch(const TextScreen& screen);
  ~PromptWatch();
  PromptWatch(const PromptWatch&) = delete;
  PromptWatch& operator=(const PromptWatch&) = delete;
};

}  // namespace glix::web
