#pragma once

#include <array>
#include <cstdint>

#include "console/machine/units.h"

namespace glix {

class TextScreen;
class Keyboard;

// A tone as the queue schedules it: the host's audio follows these, in order.
struct ScheduledTone {
  std::uint16_t divisor;          // the tone sounds at kTimerHz / divisor Hz
  std::uint32_t lengthFastTicks;  // how long it sounds
  TimeNs startNs;                 // when it starts on the clock, right after the tone before
};

// Where the queued tones become sound. Calls come from the game's thread and must not block.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void play(const ScheduledTone& tone) = 0;
  // Playback was stopped at once: everything not yet played is dropped.
  virtual void stopAll() = 0;
  // The game's clock stands still from now until this is called again with false: what
  // was sounding falls silent and resumes where it stood.
  virtual void setPaused(bool /*paused*/) {}
};

class SilentSink final : public AudioSink {
 public:
  void play(const ScheduledTone&) override {}
  void stopAll() override {}
};

// Axis counts of a joystick sample; kAxisSilent for an axis that does not answer.
struct StickReading {
  static constexpr int kAxisSilent = -1;
  std::array<int, 4> counts{kAxisSilent, kAxisSilent, kAxisSilent, kAxisSilent};
};

class StickSource {
 public:
  virtual ~StickSource() = default;
  virtual StickReading sample() = 0;
};

class NoStick final : public StickSource {
 public:
  StickReading sample() override { return {}; }
};

// The one seam between the console and the machine it runs on: a terminal, a window or
// the simulator. Every wait of the program goes through `waitUntil`.
class Host {
 public:
  virtual ~Host() = default;

  // Called once by the console it serves: what to show and where keystrokes go.
  virtual void connect(const TextScreen& screen, Keyboard& keyboard) = 0;

  virtual TimeNs now() const = 0;

  // The game is about to wait: show what changed, take in input, and return at `deadline`,
  // or as soon as a keystroke is waiting when `wakeOnKey` is set. It may return earlier
  // for other reasons; callers that need the deadline call again.
  virtual void waitUntil(TimeNs deadline, bool wakeOnKey) = 0;

  // Take in input that has already arrived, without waiting.
  virtual void pollInput() = 0;

  virtual AudioSink& audio() = 0;
  virtual StickSource& stick() = 0;

  // Every playTone request as the game made it, before any waiting; for logs and tools.
  virtual void toneRequested(float /*frequency*/, float /*lengthClockTicks*/) {}
};

// Sleeps on `host` until its clock reaches `deadline`, however often its waits return early.
inline void sleepUntil(Host& host, TimeNs deadline) {
  while (host.now() < deadline) host.waitUntil(deadline, false);
}

// A host that keeps what the console connected it to, which it shows and feeds; null until
// then. Every host that has a screen to show starts here.
class ConnectedHost : public Host {
 public:
  void connect(const TextScreen& screen, Keyboard& keyboard) final {
    screen_ = &screen;
    keyboard_ = &keyboard;
  }

 protected:
  const TextScreen* screen_ = nullptr;
  Keyboard* keyboard_ = nullptr;
};

}  // namespace glix
