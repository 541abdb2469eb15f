#include "game/status.h"

// FIXME: the status rows and the colour bar come with their own work.

namespace glix {

void drawStatus(Game&) {}
void drawBottomBar(Game&) {}

}  // namespace glix
