#pragma once

#include "console/host_loop/pausable_clock.h"
#include "console/machine/host.h"

namespace glix {

// The queued tones handed to the page, whose audio thread turns them into sound through the
// window's tone renderer (page/tone_worklet.js, tone_module.cpp). Each goes with the game's
// clock, which the audio thread follows.
class WebAudio final : public AudioSink {
 public:
  explicit WebAudio(const PausableClock& clock) : clock_(clock) {}

  void play(const ScheduledTone& tone) override;
  void stopAll() override;
  void setPaused(bool paused) override;

 private:
  const PausableClock& clock_;
};

}  // namespace glix
