#pragma once

#include "platform/web/web_host.h"

namespace glix {

// While it lives, the page's events (keys, the tab hidden or shown, the focus, a click or tap
// on the picture) go to `host`; afterwards
// the page's keys go nowhere, as the game has ended.
class PageEvents {
 public:
  explicit PageEvents(WebHost& host);
  ~PageEvents();
  PageEvents(const PageEvents&) = delete;
  PageEvents& operator=(const PageEvents&) = delete;
};

}  // namespace glix
