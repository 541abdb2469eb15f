#pragma once

#include <array>
#include <cstdint>

#include "console/host.h"

namespace glix {

// The game port's two sticks. Only index 0 takes a sample; indexes 1 to 3 return what that
// sample latched. An axis that does not answer keeps its last count, 0 from program start.
// A sample in which no axis answers means no joystick at all, and reads as one: 0 on every
// axis, also after a stick that was pushed has been pulled out.
class Joystick {
 public:
  explicit Joystick(StickSource& source) : source_(source) {}

  int readStick(int index);

 private:
  StickSource& source_;
  std::array<std::uint8_t, 4> latched_{};
};

}  // namespace glix
