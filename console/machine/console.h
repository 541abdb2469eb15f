#pragma once

#include <cstdint>

#include "console/machine/host.h"
#include "console/machine/input.h"
#include "console/machine/input_log.h"
#include "console/machine/joystick.h"
#include "console/machine/random.h"
#include "console/machine/sound.h"
#include "console/machine/text_screen.h"
#include "console/machine/timing.h"

namespace glix {

// The console services the game runs on, bound to one host.
class Console {
 public:
  // A prompt loop polls the keyboard with nothing else in between. Once such a run of empty
  // polls is longer than the ten reads that flush the buffer after a lost life, each further
  // poll stands for up to this long of waiting for a keystroke, so that a prompt does not
  // spin a core, and ends early when a key arrives.
  static constexpr TimeNs kIdlePollNs = 10 * kNsPerMs;
  static constexpr int kEmptyPollsBeforeIdle = 10;
  // The host is not woken for each of those polls: it sleeps until a key comes (or this
  // long at most, which keeps every deadline far from overflowing), and the polls the sleep
  // stood for are then handed out at once, so the prompt sees the same run as if it had
  // woken every 10 ms.
  static constexpr TimeNs kLongestIdleSleepNs = 60'000 * kNsPerMs;

  explicit Console(Host& host);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Host& host() { return host_; }

  // Every key read's result and every joystick sample go to `writer` from now on; null
  // stops that.
  void recordTo(InputRecorder* writer) { recorder_ = writer; }
  // Key reads and joystick samples come from `input` from now on, not from the host, with
  // the recording's unit of delay, so that they come at its pace; the host still takes in
  // its own keys. Null gives them back to the host.
  void replayFrom(RecordedInput* input);

  // The oldest waiting keystroke or the empty string; never waits for a key that is not
  // there beyond the short idle pause of a run of empty polls.
  KeyString readKey();
  int readStick(int index);
  void playTone(float frequency, float lengthClockTicks);
  float random(float x) { return random_.random(x); }
  void waitCounts(float n);
  // Waits until the tone queue has played out; the program then ends.
  void endProgram();
  // Shows a run-time error the way the console does, then ends as endProgram does.
  void failWith(int code, int location);
  // True from the moment a run-time error is being shown.
  bool failing() const { return failing_; }

  TextScreen& screen() { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  SoundQueue& sound() { return sound_; }
  Timing& timing() { return timing_; }
  Random& randomGenerator() { return random_; }

 private:
  // Where the joystick's samples come from: the host's stick or a replay, seen by a recorder.
  class StickTap final : public StickSource {
   public:
    explicit StickTap(Console& console) : console_(console) {}
    StickReading sample() override;

   private:
    Console& console_;
  };

  // The host as the console's own waits see it: while a recording is written, a wait ends
  // with the write-out that has come due meanwhile, so a long wait in play (a full tone
  // queue, a long delay) loses no more of it than busy play does.
  class WritingOutHost final : public Host {
   public:
    explicit WritingOutHost(Console& console) : console_(console) {}
    void connect(const TextScreen& screen, Keyboard& keyboard) override {
      console_.host_.connect(screen, keyboard);
    }
    TimeNs now() const override { return console_.host_.now(); }
    void waitUntil(TimeNs deadline, bool wakeOnKey) override;
    void pollInput() override { console_.host_.pollInput(); }
    AudioSink& audio() override { return console_.host_.audio(); }
    StickSource& stick() override { return console_.host_.stick(); }
    void toneRequested(float frequency, float lengthClockTicks) override {
      console_.host_.toneRequested(frequency, lengthClockTicks);
    }

   private:
    Console& console_;
  };

  KeyString readKeyboard();
  void noteActivity() { ++activity_; }
  // Sleeps until a key comes or whole idle polls have passed, and counts them in
  // `owedEmptyPolls_`.
  void sleepWhileIdle();

  Host& host_;
  WritingOutHost waitingHost_{*this};
  Keyboard keyboard_;
  SoundQueue sound_;
  TextScreen screen_;
  InputRecorder* recorder_ = nullptr;
  RecordedInput* replay_ = nullptr;
  StickTap stickTap_{*this};
  Joystick joystick_;
  Random random_;
  Timing timing_;
  // What has happened since the last empty poll: other console calls and screen changes.
  bool failing_ = false;
  std::uint64_t activity_ = 0;
  std::uint64_t activityAtEmptyPoll_ = UINT64_MAX;
  std::uint64_t revisionAtEmptyPoll_ = UINT64_MAX;
  int emptyPollsInRun_ = 0;
  // Idle polls that a sleep stood for and that readKey has still to return empty.
  std::int64_t owedEmptyPolls_ = 0;
  bool idlePollBegun_ = false;  // the next idle poll began at `idlePollStartNs_`
  TimeNs idlePollStartNs_ = 0;
};

}  // namespace glix
