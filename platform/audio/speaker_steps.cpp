#include "platform/audio/speaker_steps.h"

namespace glix {

SpeakerStep nextSpeakerStep(const SpeakerView& view) {
  const bool wanted = !view.paused && view.now < view.awakeUntil;
  if (!view.open) {
    if (!wanted) return SpeakerStep::waitForChange;
    return view.now >= view.retryAt ? SpeakerStep::open : SpeakerStep::waitUntilRetry;
  }
  if (wanted) return SpeakerStep::waitUntilDone;
  // Past its time a tone may still sound when the device fell behind the clock; paused,
  // nothing sounds at all.
  return view.paused || view.quiet ? SpeakerStep::close : SpeakerStep::lookAgainSoon;
}

}  // namespace glix
