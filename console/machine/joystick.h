#pragma once

#include <array>
#include <cstdint>

#include "console/machine/host.h"

namespace glix {

// The game port's two sticks. Only index 0 takes a sample; indexes 1 to 3 return what that
// sample latched. An axis that does not answer keeps its last count, 0 from program start,
// so without any joystick every axis stays 0. A stick pulled out mid-push keeps its last
// push here; the host pauses the game until it comes back or a key is pressed.
class Joystick {
 public:
  explicit Joystick(StickSource& source) : source_(source) {}

  int readStick(int index);

 private:
  StickSource& source_;
  std::array<std::uint8_t, 4> latched_{};
};

}  // namespace glix
