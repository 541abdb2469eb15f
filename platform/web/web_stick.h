#pragma once

#include "console/machine/host.h"

namespace glix {

// The first gamepad of the page as a game-port stick: its left stick, or its D-pad pushed
// all the way, through the same counts as the window's stick. A pad may come and go at any
// time; without one every axis is silent.
class WebStick final : public StickSource {
 public:
  StickReading sample() override;
};

}  // namespace glix
