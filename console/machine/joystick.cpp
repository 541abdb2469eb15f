/*
 * Serves stick reads from four latched bytes, which index 0 refreshes together from a single
 * sample.
 */
#include "console/machine/joystick.h"

#include "console/machine/console_error.h"

namespace glix {

int Joystick::readStick(int index) {
  if (index < 0 || index > 3) throwError(ErrorCode::illegalFunctionCall, ErrorSite::readStick);
  if (index == 0) {
    const StickReading reading = source_.sample();
    for (std::size_t axis = 0; axis < latched_.size(); ++axis) {
      const int count = reading.counts[axis];
      // A negative count leaves the latched value alone; a count of 300 is stored as 255.
      if (count >= 0) latched_[axis] = static_cast<std::uint8_t>(count > 255 ? 255 : count);
    }
  }
  return latched_[static_cast<std::size_t>(index)];
}

}  // namespace glix
