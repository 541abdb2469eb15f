#include "platform/web/web_stick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "console/machine/stick_bands.h"
#include "platform/common/stick_counts.h"
#include "platform/web/page_calls.h"

namespace glix {

namespace {

// A Gamepad API axis (-1 to 1) as the signed 16-bit position the stick counts are made from.
std::int16_t axisPosition(float axis, bool towardLow, bool towardHigh) {
  if (towardLow != towardHigh) return towardLow ? INT16_MIN : INT16_MAX;
  const float clamped = std::clamp(axis, -1.0f, 1.0f);
  return static_cast<std::int16_t>(
      std::lround(clamped < 0 ? clamped * 32768.0f : clamped * 32767.0f));
}

}  // namespace

StickReading WebStick::sample() {
  StickReading reading;
  page::PadState pad;
  if (!page::readPad(pad)) return reading;
  reading.counts[0] = stickCount(axisPosition(pad.x, pad.left, pad.right), kNeutralX);
  reading.counts[1] = stickCount(axisPosition(pad.y, pad.up, pad.down), kNeutralY);
  return reading;
}

}  // namespace glix
