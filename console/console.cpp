/*
 * Ties screen, keyboard, sound, stick and timing to one host, and keeps a program that polls for
 * keys in vain from spinning. Empty polls are counted in a run, which a key, a screen change, a
 * stick reading, a tone or a wait breaks; once the run is long enough, each further empty poll
 * waits a little.
 */
#include "console/console.h"

namespace glix {

Console::Console(Host& host)
    : host_(host),
      sound_(host),
      screen_(&sound_, &keyboard_),
      joystick_(host.stick()),
      timing_(host) {
  host_.connect(screen_, keyboard_);
}

KeyString Console::readKey() {
  host_.pollInput();
  const bool sameRun =
      activity_ == activityAtEmptyPoll_ && screen_.revision() == revisionAtEmptyPoll_;
  if (!sameRun) emptyPollsInRun_ = 0;
  if (!keyboard_.hasKey() && emptyPollsInRun_ >= kEmptyPollsBeforeIdle) {
    host_.waitUntil(host_.now() + kIdlePollNs, true);
    host_.pollInput();
  }
  const KeyString key = keyboard_.readKey();
  if (key.empty()) {
    ++emptyPollsInRun_;
    activityAtEmptyPoll_ = activity_;
    revisionAtEmptyPoll_ = screen_.revision();
  } else {
    emptyPollsInRun_ = 0;
    // A value the activity count will not reach, so the next poll starts a new run.
    activityAtEmptyPoll_ = UINT64_MAX;
  }
  return key;
}

int Console::readStick(int index) {
  noteActivity();
  return joystick_.readStick(index);
}

void Console::playTone(float frequency, float lengthClockTicks) {
  noteActivity();
  sound_.playTone(frequency, lengthClockTicks);
}

void Console::waitCounts(float n) {
  noteActivity();
  timing_.waitCounts(n);
}

void Console::endProgram() { sound_.waitUntilIdle(); }

void Console::failWith(int code, int location) {
  failing_ = true;
  screen_.showError(code, location);
  endProgram();
}

}  // namespace glix
