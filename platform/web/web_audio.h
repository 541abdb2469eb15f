#pragma once

#include "console/host.h"
#include "console/pausable_clock.h"

namespace glix {

// The queued tones handed to the page's Web Audio, which starts each at its time on the
// audio clock; the page maps the game's clock onto that clock.
class WebAudio final : public AudioSink {
 public:
  explicit WebAudio(const PausableClock& clock) : clock_(clock) {}

  void play(const ScheduledTone& tone) override;
  void stopAll(TimeNs at) override;
  void setPaused(bool paused) override;

 private:
  const PausableClock& clock_;
};

}  // namespace glix
