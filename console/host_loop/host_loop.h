#pragma once

#include <limits>
#include <vector>

#include "console/host_loop/host_events.h"
#include "console/host_loop/pausable_clock.h"
#include "console/host_loop/pause_state.h"
#include "console/machine/host.h"

namespace glix {

// Waits, timeouts and due times of a backend, in nanoseconds of real time from now.
inline constexpr TimeNs kNothingDue = std::numeric_limits<TimeNs>::max();

// What a host does for the loop: show the screen, say when it next has something of its own
// to do, and wait for its events. All of it runs on the game's thread.
class HostBackend {
 public:
  virtual ~HostBackend() = default;

  // Shows what changed on the screen, as the host's pacing allows; may report what showing
  // it found (a terminal too small for the screen).
  virtual void present(const TextScreen& screen, std::vector<HostEvent>& events) = 0;
  // How long from now until the host has something of its own to do (an Esc to time out, a
  // frame held back to show); kNothingDue when nothing.
  virtual TimeNs dueIn() const { return kNothingDue; }
  // Waits until something happens or `timeoutNs` has passed (kNothingDue: until something
  // happens), and reports what came; 0 takes in what has already come. It may return early.
  virtual void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) = 0;
  // Tells the player that the game stands still, or goes on.
  virtual void showPaused(bool /*paused*/) {}
  // The commands that are the host's own business: full screen, a picture.
  virtual void perform(HostCommand /*command*/) {}
};

// The parts every host is built of: the game's clock (which the loop stands still while
// paused), where the tones sound and where the stick is read.
struct HostParts {
  PausableClock& clock;
  AudioSink& audio;
  StickSource& stick;
};

// The one wait loop of every host: it shows the screen, sleeps until the deadline or a key,
// takes in the backend's events, and owns the pause: Esc and the Pause key, the focus lost,
// the picture hidden, the stick pulled out. While paused the clock stands, the sound is
// silent and keys other than the host's are dropped, and the game never sees Esc.
class LoopHost : public ConnectedHost {
 public:
  // How often a paused loop looks whether a stick that went has come back.
  static constexpr TimeNs kStickLookNs = 200 * kNsPerMs;

  LoopHost(HostBackend& backend, HostParts parts);

  TimeNs now() const override { return clock_.now(); }
  void waitUntil(TimeNs deadline, bool wakeOnKey) override;
  void pollInput() override;
  AudioSink& audio() override { return audio_; }
  StickSource& stick() override { return stickWatch_; }

  bool paused() const { return pause_.paused(); }
  // What the console connected the loop to; null until then.
  const TextScreen* screen() const { return screen_; }
  Keyboard* keyboard() const { return keyboard_; }
  // A virtual host's stick is set by a script or a test, which no pause must hold up.
  void pauseWhenStickGoes(bool on) { pauseWhenStickGoes_ = on; }

 private:
  // The stick as the game samples it, watched for a stick that stops answering.
  class StickWatch final : public StickSource {
   public:
    explicit StickWatch(StickSource& source) : source_(source) {}
    StickReading sample() override;
    StickSource& source() { return source_; }
    bool answered = false;  // the latest sample had an axis that answered
    bool went = false;      // a stick that answered has stopped, since last asked

   private:
    StickSource& source_;
  };

  void takeEvents(TimeNs timeoutNs);
  void take(const HostEvent& event);
  void takeKey(const host_event::Key& key);
  void change(PauseInput input);
  void lookForStick();
  void noticeStickGone();

  HostBackend& backend_;
  PausableClock& clock_;
  AudioSink& audio_;
  StickWatch stickWatch_;
  PauseState pause_;
  bool pauseWhenStickGoes_ = true;
  std::vector<HostEvent> events_;
};

// Whether a keystroke is the Esc that pauses. The game gives Esc no meaning, while P steers
// (like the down arrow, whose code it has), so Esc is the one key a host may take for itself.
inline bool isPauseKey(const KeyPress& key) {
  return key.kind == KeyKind::character && key.code == 0x1B;
}

}  // namespace glix
