#pragma once

#include "console/machine/host.h"

namespace glix::app {

// The speeds a replay can be watched at.
inline constexpr int kReplaySpeeds[] = {1, 2, 4, 8};

// A host whose clock runs `speed` times as fast as the host beneath it: every wait of the
// game, and so its whole pace, shrinks by that much, while the replay sees the recording's
// times as they were. Above 1x the tones are not sounded: the speaker beneath keeps the real
// clock's pace, and tones a fraction of their length would be clicks. Pausing the host
// beneath stops this clock too.
class FastHost final : public Host {
 public:
  FastHost(Host& beneath, int speed);

  void connect(const TextScreen& screen, Keyboard& keyboard) override {
    beneath_.connect(screen, keyboard);
  }
  TimeNs now() const override;
  void waitUntil(TimeNs deadline, bool wakeOnKey) override;
  void pollInput() override { beneath_.pollInput(); }
  AudioSink& audio() override { return speed_ == 1 ? beneath_.audio() : silent_; }
  StickSource& stick() override { return beneath_.stick(); }
  void toneRequested(float frequency, float lengthClockTicks) override {
    beneath_.toneRequested(frequency, lengthClockTicks);
  }

  // The time beneath at which this clock reaches `time`: the first, rounded up.
  TimeNs beneathTime(TimeNs time) const;

  // From now on at `speed`; the clock goes on from where it stands. Tones queued at the old
  // speed are dropped, as they were placed for the old pace.
  void setSpeed(int speed);
  int speed() const { return static_cast<int>(speed_); }

 private:
  Host& beneath_;
  TimeNs speed_;
  TimeNs originBeneath_;  // the time beneath when the speed was last set
  TimeNs origin_;         // the time here then
  SilentSink silent_;
};

}  // namespace glix::app
