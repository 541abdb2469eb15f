#pragma once

#include "game/game.h"

namespace glix {

// Joystick or keyboard, then "GET READY !".
void chooseControls(Game& game);

}  // namespace glix
