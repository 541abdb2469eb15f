#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "console/host.h"
#include "console/input.h"

namespace glix {

// Keeps every tone handed to it, for tests and tools.
class RecordingSink final : public AudioSink {
 public:
  void play(const ScheduledTone& tone) override { tones.push_back(tone); }
  void stopAll(TimeNs) override { ++stops; }
  void setPaused(bool on) override { paused = on; }
  std::vector<ScheduledTone> tones;
  int stops = 0;
  bool paused = false;
};

// A stick whose counts are set by hand; absent until set.
class ManualStick final : public StickSource {
 public:
  StickReading sample() override;
  void set(int x, int y) { axes_ = {x, y}; }
  void remove() { axes_.reset(); }

 private:
  std::optional<std::pair<int, int>> axes_;
};

// A host without a machine behind it: a virtual clock that moves only when the game waits,
// keystrokes typed at chosen moments, a stick set by hand and tones recorded. Deterministic,
// and as fast as the game's own work.
class HeadlessHost : public ConnectedHost {
 public:
  TimeNs now() const override { return now_; }
  void waitUntil(TimeNs deadline, bool wakeOnKey) override;
  void pollInput() override;
  AudioSink& audio() override { return sink_; }
  StickSource& stick() override { return stick_; }

  // Types a key as soon as the clock reaches `at` (at once when that is past).
  void typeAt(TimeNs at, KeyPress key);
  void type(KeyPress key) { typeAt(now_, key); }
  ManualStick& manualStick() { return stick_; }
  RecordingSink& recording() { return sink_; }
  const TextScreen* screen() const { return screen_; }
  Keyboard* keyboard() const { return keyboard_; }

 protected:
  void advanceTo(TimeNs time) { now_ = time; }
  void deliverDueKeys();

 private:
  struct ScheduledKey {
    TimeNs at;
    KeyPress key;
  };
  TimeNs now_ = 0;
  std::deque<ScheduledKey> scheduled_;  // in order of `at`
  RecordingSink sink_;
  ManualStick stick_;
};

}  // namespace glix
