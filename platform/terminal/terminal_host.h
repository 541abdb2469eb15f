#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/input.h"
#include "console/pausable_clock.h"
#include "console/text_screen.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_session.h"

namespace glix {

// Thrown out of a wait when a signal asks the program to end, so that everything unwinds
// and the terminal is given back before the process ends by that signal.
struct EndedBySignal {
  int signal;
};

// The console on a real terminal: the clock is the game's clock, waits sleep in ppoll on
// the terminal's input so that a keystroke ends an idle wait at once, and every wait first
// shows what changed on the screen. The game stands still while it cannot be seen: while
// the terminal is too small for the screen and while the program is suspended.
class TerminalHost final : public ConnectedHost {
 public:
  // `clock` is the game's clock, paused and resumed here; the audio reads it too.
  TerminalHost(TerminalSession& session, SignalWatch& signals, ColourDepth depth,
               AmbiguousWidth ambiguous, PausableClock& clock);

  TimeNs now() const override;
  void waitUntil(TimeNs deadline, bool wakeOnKey) override;
  void pollInput() override;
  AudioSink& audio() override { return *audio_; }
  StickSource& stick() override { return *stick_; }

  // Sound and a joystick from elsewhere; until then the host is silent and has no stick.
  void useAudio(AudioSink& audio) { audio_ = &audio; }
  void useStick(StickSource& stick) { stick_ = &stick; }

  bool paused() const { return clock_.paused(); }

 private:
  void answerSignals();
  void present();
  // Waits up to `timeoutNs` for input, a signal or nothing, and takes in what came.
  void takeInput(TimeNs timeoutNs);
  void deliver();
  void setPaused(bool paused);
  // Gives the terminal back and stops by `signal` until continued in the foreground.
  void suspend(int signal);

  TerminalSession& session_;
  SignalWatch& signals_;
  PausableClock& clock_;
  bool tooSmall_ = false;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  TerminalSize size_;
  bool redrawDue_ = true;
  std::uint64_t shownRevision_ = 0;
  std::string output_;
  std::vector<KeyPress> keys_;
  SilentSink silent_;
  NoStick noStick_;
  AudioSink* audio_ = &silent_;
  StickSource* stick_ = &noStick_;
};

}  // namespace glix
