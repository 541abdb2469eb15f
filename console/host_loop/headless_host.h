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
  void stopAll() override { ++stops; }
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

// What steers a virtual host besides the events sent to it (a tool's script): it is shown
// each screen the loop shows, may name a moment of its own, and hears of every poll and every
// tone the game asked for. Each part is optional.
class VirtualDriver {
 public:
  virtual ~VirtualDriver() = default;
  virtual void presented(const TextScreen& /*screen*/) {}
  // How long from now until the driver has something to do; kNothingDue when nothing.
  virtual TimeNs dueIn() const { return kNothingDue; }
  // The game took in the input that had come, without waiting.
  virtual void polled() {}
  virtual void toneRequested(float /*frequency*/, float /*lengthClockTicks*/) {}
};

// What follows a virtual clock as it moves (a video being written).
class ClockFollower {
 public:
  virtual ~ClockFollower() = default;
  // The clock is about to move on to `time`, later than it stands.
  virtual void clockMoving(TimeNs time) = 0;
};

// The backend of a host without a machine behind it: a virtual clock that moves only when
// the game waits, and events sent at chosen moments of it.
class VirtualBackend : public HostBackend {
 public:
  // Virtual time, which runs on while the game's clock stands.
  TimeNs time() const { return time_; }
  // Sends `event` as soon as the virtual clock reaches `at` (at once when that is past).
  void sendAt(TimeNs at, HostEvent event);
  // Moves the virtual clock on to `time` (never back), as a wait does.
  void moveTo(TimeNs time);
  // Null for none; each must outlive its use here.
  void driveWith(VirtualDriver* driver) { driver_ = driver; }
  void followWith(ClockFollower* follower) { follower_ = follower; }
  VirtualDriver* driver() const { return driver_; }

  void present(const TextScreen& screen, std::vector<HostEvent>&) override;
  TimeNs dueIn() const override;
  void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) override;

 private:
  struct Scheduled {
    TimeNs at;
    HostEvent event;
  };
  void takeDue(std::vector<HostEvent>& events);

  TimeNs time_ = 0;
  std::deque<Scheduled> scheduled_;  // in order of `at`
  VirtualDriver* driver_ = nullptr;
  ClockFollower* follower_ = nullptr;
};

// A host without a machine behind it: the virtual backend under the one loop, keystrokes
// typed at chosen moments, a stick set by hand and tones kept in a log. Deterministic, and as
// fast as the game's own work. It holds its parts and its loop, built in that order; a tool
// steers it through a VirtualDriver, and a video follows its clock.
class HeadlessHost : public Host {
 public:
  HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  void connect(const TextScreen& screen, Keyboard& keyboard) override {
    loop_.connect(screen, keyboard);
  }
  TimeNs now() const override { return loop_.now(); }
  void waitUntil(TimeNs deadline, bool wakeOnKey) override { loop_.waitUntil(deadline, wakeOnKey); }
  void pollInput() override;
  AudioSink& audio() override { return loop_.audio(); }
  StickSource& stick() override { return loop_.stick(); }
  void toneRequested(float frequency, float lengthClockTicks) override;

  // Types a key as soon as the clock reaches `at` (at once when that is past).
  void typeAt(TimeNs at, KeyPress key) { sendAt(at, host_event::Key{key}); }
  void type(KeyPress key) { typeAt(time(), key); }
  // Any other event of a host's stream, at a moment of virtual time.
  void sendAt(TimeNs at, HostEvent event) { backend_.sendAt(at, std::move(event)); }
  TimeNs time() const { return backend_.time(); }
  VirtualBackend& backend() { return backend_; }
  ManualStick& manualStick() { return stick_; }
  ToneLog& toneLog() { return toneLog_; }
  // From now on the tones go to `sink` (a video) rather than the tone log; null: the log
  // again. The sink must outlive its use here.
  void sendTonesTo(AudioSink* sink) { tones_.to = sink != nullptr ? sink : &toneLog_; }
  const TextScreen* screen() const { return loop_.screen(); }
  Keyboard* keyboard() const { return loop_.keyboard(); }

 private:
  // Hands the loop's sound on to the tone log, or to what took its place.
  struct ToneRoute final : AudioSink {
    explicit ToneRoute(AudioSink& sink) : to(&sink) {}
    void play(const ScheduledTone& tone) override { to->play(tone); }
    void stopAll() override { to->stopAll(); }
    void setPaused(bool paused) override { to->setPaused(paused); }
    AudioSink* to;
  };

  VirtualBackend backend_;
  PausableClock clock_;
  ToneLog toneLog_;
  ToneRoute tones_;
  ManualStick stick_;
  LoopHost loop_;  // last: it is handed the parts above
};

}  // namespace glix
