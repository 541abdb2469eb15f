#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "console/host_loop/host_loop.h"
#include "console/machine/input.h"

namespace glix {

// Keeps every tone handed to it, and how often all were stopped: what a virtual host sounded,
// for tests and tools.
class ToneLog final : public AudioSink {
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

// The backend of a host without a machine behind it: a virtual clock that moves only when
// the game waits, and events sent at chosen moments of it.
class VirtualBackend : public HostBackend {
 public:
  // Virtual time, which runs on while the game's clock stands.
  TimeNs time() const { return time_; }
  // Sends `event` as soon as the virtual clock reaches `at` (at once when that is past).
  void sendAt(TimeNs at, HostEvent event);

  void present(const TextScreen&, std::vector<HostEvent>&) override {}
  void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) override;

 protected:
  // Every move of the virtual clock comes here; a backend that follows time (a video) adds to it.
  virtual void advanceTo(TimeNs time) { time_ = std::max(time_, time); }
  void takeDue(std::vector<HostEvent>& events);

 private:
  struct Scheduled {
    TimeNs at;
    HostEvent event;
  };
  TimeNs time_ = 0;
  std::deque<Scheduled> scheduled_;  // in order of `at`
};

// What a headless host lends its loop: a base of its own, listed first, so that the parts
// are made before the loop that is handed them.
struct HeadlessParts {
  explicit HeadlessParts(PausableClock::Source source) : virtualClock(std::move(source)) {}
  PausableClock virtualClock;
  ToneLog soundLog;
  ManualStick handStick;
};

// A host without a machine behind it: the virtual backend under the one loop, keystrokes
// typed at chosen moments, a stick set by hand and tones recorded. Deterministic, and as
// fast as the game's own work.
class HeadlessHost : private HeadlessParts, protected VirtualBackend, public LoopHost {
 public:
  HeadlessHost();

  // Types a key as soon as the clock reaches `at` (at once when that is past).
  void typeAt(TimeNs at, KeyPress key) { sendAt(at, host_event::Key{key}); }
  void type(KeyPress key) { typeAt(time(), key); }
  // Any other event of a host's stream, at a moment of virtual time.
  using VirtualBackend::sendAt;
  using VirtualBackend::time;
  ManualStick& manualStick() { return handStick; }
  ToneLog& toneLog() { return soundLog; }
  const TextScreen* screen() const { return screen_; }
  Keyboard* keyboard() const { return keyboard_; }

 protected:
  void deliverDueKeys() { LoopHost::pollInput(); }
};

}  // namespace glix
