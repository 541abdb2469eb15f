#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "console/machine/host.h"
#include "console/machine/units.h"
#include "platform/audio/spsc_ring.h"
#include "platform/audio/square_voice.h"

namespace glix {

// Turns the tones that the game's queue schedules into samples. The game thread hands
// tones over with play() and stopAll(); the audio thread calls render(). The two meet only
// in a single-producer, single-consumer ring and a few atomics: render() never locks and
// never allocates, and play() never blocks.
//
// Tones that follow each other on the game's clock follow each other sample for sample,
// with their exact lengths. A tone after a pause starts where the game's clock puts it.
// The samples trail the game's clock by `lagNs()`, so that a tone is always handed over
// before its first sample is made.
class ToneRenderer {
 public:
  static constexpr std::size_t kRingCapacity = 256;

  // `framesPerCall` is the most that one render() call makes; it sets the lag.
  ToneRenderer(int sampleRate, int framesPerCall, int volume);

  // Game thread.
  void play(const ScheduledTone& tone);
  void stopAll();
  void setVolume(int percent);
  void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  // While paused the game's clock stands still, and so do the samples: render() gives
  // silence and makes no frame of its own, so tones go on where they stood afterwards.
  void setPaused(bool paused) { paused_.store(paused, std::memory_order_release); }
  // Tones dropped because the ring was full; the game's pace is never held up instead.
  std::uint64_t droppedTones() const { return dropped_.load(std::memory_order_relaxed); }
  // Calls of render() so far, and whether the last one ended with nothing left to sound.
  // Quiet after two more calls than counted at a moment means every tone handed over before
  // that moment has been played out.
  std::uint64_t renderCount() const { return renders_.load(std::memory_order_acquire); }
  bool quiet() const { return quiet_.load(std::memory_order_acquire); }

  // Audio thread: the next `frames` mono samples. `hostNow` is the game's clock now.
  void render(float* out, std::size_t frames, TimeNs hostNow);

  TimeNs lagNs() const { return lagNs_; }
  int sampleRate() const { return sampleRate_; }

 private:
  struct Command {
    ScheduledTone tone;
    std::uint32_t generation;  // stopAll() calls before this tone
  };
  struct Scheduled {
    std::uint16_t divisor;
    std::int64_t startFrame;
    std::int64_t endFrame;
  };

  void followClock(TimeNs hostNow);
  void takeCommands();
  void dropEverything();
  Scheduled schedule(const ScheduledTone& tone);
  void startPending();
  std::int64_t frameAtNs(TimeNs ns) const;
  std::int64_t framesIn(TimeNs ns) const;
  float targetLevel() const;

  const int sampleRate_;
  const TimeNs lagNs_;

  // Shared between the threads.
  SpscRing<Command, kRingCapacity> ring_;
  std::atomic<std::uint32_t> generation_{0};
  std::atomic<int> volume_;
  std::atomic<bool> muted_{false};
  std::atomic<bool> paused_{false};
  std::atomic<std::uint64_t> dropped_{0};
  std::atomic<bool> quiet_{true};
  std::atomic<std::uint64_t> renders_{0};
  std::uint32_t sentGeneration_ = 0;  // game thread's own copy

  // Audio thread only.
  SquareVoice voice_;
  std::uint32_t seenGeneration_ = 0;
  std::int64_t frame_ = 0;  // frames made so far
  bool mapped_ = false;     // frame `mapFrame_` stands for the moment `mapNs_` of the clock
  std::int64_t mapFrame_ = 0;
  TimeNs mapNs_ = 0;
  bool sounding_ = false;
  std::int64_t soundingEnd_ = 0;
  bool hasPending_ = false;  // the next tone, taken from the ring and placed
  Scheduled pending_{};
  bool hasLast_ = false;  // the tone placed last, for telling a run from a fresh start
  TimeNs lastEndNs_ = 0;
  std::int64_t lastEndFrame_ = 0;
  TimeNs runStartNs_ = 0;  // every tone of a run is placed from the run's start
  std::int64_t runStartFrame_ = 0;
  float level_ = 0.0f;
};

}  // namespace glix
