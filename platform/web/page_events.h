#pragma once

#include "platform/web/web_host.h"

namespace glix {

// Sends the page's events (keys, the tab hidden or shown) to `host` from now on.
void listenToPage(WebHost& host);

}  // namespace glix
