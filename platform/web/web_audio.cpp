#include "platform/web/web_audio.h"

#include "platform/web/page_calls.h"

namespace glix {

namespace {
double seconds(TimeNs ns) { return static_cast<double>(ns) / 1e9; }
}  // namespace

void WebAudio::play(const ScheduledTone& tone) {
  // The queue's exact pitch: the timer's input clock divided by the tone's divisor.
  const double hertz = static_cast<double>(kTimerHz) / tone.divisor;
  page::playTone(hertz, seconds(tone.startNs), seconds(fastTicksToNs(tone.lengthFastTicks)),
                 seconds(clock_.now()));
}

void WebAudio::stopAll(TimeNs) { page::stopTones(); }

void WebAudio::setPaused(bool paused) { page::pauseSound(paused); }

}  // namespace glix
