#pragma once

#include "game/state.h"

namespace glix {

// Every room left and every life lost makes the worm faster: the step delay falls by 5
// while it is above the skill's floor. Worked out the way the comparison counts in
// arithmetic, -1 for true and 0 for false.
inline float fasterStepDelay(const GameState& state) {
  const float aboveFloor = state.minStepDelay < state.stepDelay ? -1.0f : 0.0f;
  return state.stepDelay + 5 * aboveFloor;
}

}  // namespace glix
