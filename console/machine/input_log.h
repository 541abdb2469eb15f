#pragma once

#include <limits>

#include "console/machine/host.h"
#include "console/machine/input.h"
#include "console/machine/units.h"

namespace glix {

// What the console hands every key read's result and every joystick sample to while a game
// is recorded. The recordings implement it; the machine knows no file format.
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  virtual void keyRead(const KeyString& key, TimeNs now) = 0;
  virtual void stickSampled(const StickReading& reading, TimeNs now) = 0;
  // The console calls this as each of its waits ends, so that a long wait in busy play
  // does not hold back what the recorder has to write; no wait is cut short for it.
  virtual void writeOutIfDue(TimeNs now) = 0;
};

// Where the console takes key reads and joystick samples from during a replay, instead of
// the host: a recording, at its own pace.
class RecordedInput {
 public:
  virtual ~RecordedInput() = default;
  virtual KeyString nextKey() = 0;
  virtual StickReading nextStick() = 0;
  // The unit of delay the recording was made with, which the replay keeps.
  virtual TimeNs waitCountNs() const = 0;
  // The moment of the host's clock at which the replay ends, whatever the game is doing
  // then (a run ended from outside ended in the middle of a wait), or kNeverStops. Asked as
  // each wait of the console begins.
  static constexpr TimeNs kNeverStops = std::numeric_limits<TimeNs>::max();
  virtual TimeNs stopsAtNs() const = 0;
  // Ends the replay there, with the sound, by throwing as a read past the recording does.
  [[noreturn]] virtual void stop() = 0;
};

}  // namespace glix
