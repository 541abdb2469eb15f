#include "console/machine/console.h"

namespace glix {

Console::Console(Host& host)
    : host_(host),
      sound_(waitingHost_),
      screen_(&sound_, &keyboard_),
      joystick_(stickTap_),
      timing_(waitingHost_) {
  host_.connect(screen_, keyboard_);
}

void Console::replayFrom(RecordedInput* input) {
  replay_ = input;
  if (input != nullptr) timing_.setWaitCountNs(input->waitCountNs());
}

KeyString Console::readKey() {
  KeyString key;
  if (replay_ != nullptr) {
    host_.pollInput();  // the host's own keys still work, and its keystrokes go nowhere
    key = replay_->nextKey();
  } else {
    key = readKeyboard();
  }
  if (recorder_ != nullptr) recorder_->keyRead(key, host_.now());
  return key;
}

StickReading Console::StickTap::sample() {
  const StickReading reading =
      console_.replay_ != nullptr ? console_.replay_->nextStick() : console_.host_.stick().sample();
  if (console_.recorder_ != nullptr)
    console_.recorder_->stickSampled(reading, console_.host_.now());
  return reading;
}

KeyString Console::readKeyboard() {
  const bool sameRun =
      activity_ == activityAtEmptyPoll_ && screen_.revision() == revisionAtEmptyPoll_;
  if (!sameRun) {
    emptyPollsInRun_ = 0;
    owedEmptyPolls_ = 0;
    idlePollBegun_ = false;
  }
  KeyString key;
  if (owedEmptyPolls_ > 0) {
    --owedEmptyPolls_;  // a poll that ended before the key came, or with none
  } else {
    host_.pollInput();
    if (!keyboard_.hasKey() && emptyPollsInRun_ >= kEmptyPollsBeforeIdle) sleepWhileIdle();
    if (owedEmptyPolls_ > 0) {
      --owedEmptyPolls_;
    } else {
      key = keyboard_.readKey();
    }
  }
  if (key.empty()) {
    ++emptyPollsInRun_;
    activityAtEmptyPoll_ = activity_;
    revisionAtEmptyPoll_ = screen_.revision();
  } else {
    emptyPollsInRun_ = 0;
    activityAtEmptyPoll_ = UINT64_MAX;
  }
  return key;
}

void Console::sleepWhileIdle() {
  if (!idlePollBegun_) {
    idlePollStartNs_ = host_.now();
    idlePollBegun_ = true;
  }
  for (;;) {
    waitingHost_.waitUntil(idlePollStartNs_ + kLongestIdleSleepNs, true);
    host_.pollInput();
    const TimeNs slept = host_.now() - idlePollStartNs_;
    if (keyboard_.hasKey()) {
      // The key ends the poll whose end it reached first; the polls before it were empty.
      owedEmptyPolls_ = slept > 0 ? (slept - 1) / kIdlePollNs : 0;
      idlePollBegun_ = false;
      return;
    }
    // The host may wake early (a signal, a resize); only whole polls have passed.
    const std::int64_t whole = slept / kIdlePollNs;
    if (whole > 0) {
      owedEmptyPolls_ = whole;
      idlePollStartNs_ += whole * kIdlePollNs;
      return;
    }
  }
}

void Console::WritingOutHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  if (RecordedInput* replay = console_.replay_; replay != nullptr) {
    const TimeNs stop = replay->stopsAtNs();
    if (deadline >= stop) {
      // The recorded run ended during this wait: so does its replay, at the same moment.
      console_.host_.waitUntil(stop, wakeOnKey);
      if (console_.host_.now() >= stop) replay->stop();
      return;
    }
  }
  InputRecorder* recorder = console_.recorder_;
  if (recorder == nullptr) {
    console_.host_.waitUntil(deadline, wakeOnKey);
    return;
  }
  // The wait is not cut short for the recording: a sleep at a prompt adds only empty reads,
  // which the key that ends it writes out.
  console_.host_.waitUntil(deadline, wakeOnKey);
  recorder->writeOutIfDue(console_.host_.now());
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
