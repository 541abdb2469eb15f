#pragma once

#include <atomic>
#include <functional>

#include "console/machine/units.h"

namespace glix {

// The game's clock over a source clock: the source's time less the time spent paused, and
// standing still while paused. The game thread pauses and resumes it; any thread may read
// it (the audio thread does), without a lock: the whole state is one atomic word.
class PausableClock {
 public:
  using Source = std::function<TimeNs()>;

  explicit PausableClock(Source source) : source_(std::move(source)) {}

  TimeNs now() const {
    const TimeNs source = source_();
    const TimeNs state = state_.load(std::memory_order_acquire);
    return state < 0 ? frozenAt(state) : source - state;
  }
  bool paused() const { return state_.load(std::memory_order_acquire) < 0; }

  // Game thread only. Pausing a paused clock, or resuming a running one, changes nothing.
  void pause() {
    const TimeNs state = state_.load(std::memory_order_relaxed);
    if (state >= 0) state_.store(-(source_() - state) - 1, std::memory_order_release);
  }
  void resume() {
    const TimeNs state = state_.load(std::memory_order_relaxed);
    if (state < 0) state_.store(source_() - frozenAt(state), std::memory_order_release);
  }
  void setPaused(bool paused) { paused ? pause() : resume(); }

 private:
  static TimeNs frozenAt(TimeNs state) { return -(state + 1); }

  Source source_;
  // Running: the time spent paused so far (0 or more). Paused: -(the frozen time) - 1.
  std::atomic<TimeNs> state_{0};
};

}  // namespace glix
