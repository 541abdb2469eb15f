#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "console/machine/host.h"

namespace glix::app {

// The game's speaker while the real one opens on another thread: the tones played meanwhile
// wait here, and the pause and stops are kept, until `attach` hands them all to the speaker
// that opened, which has every call from then on. Any thread may attach; the calls are
// ordered by a lock that no call holds for longer than a hand-over.
class SpeakerUntilOpen final : public AudioSink {
 public:
  // As many tones as the game could want sounded by then; past that the oldest go, being the
  // furthest behind the clock.
  static constexpr std::size_t kMostWaiting = 256;

  void play(const ScheduledTone& tone) override;
  void stopAll() override;
  void setPaused(bool paused) override;
  void attach(AudioSink& sink);

 private:
  std::mutex mutex_;
  AudioSink* sink_ = nullptr;
  std::deque<ScheduledTone> waiting_;
  bool paused_ = false;
};

}  // namespace glix::app
