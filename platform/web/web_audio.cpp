/*
 * Passes queued tones, stops and pauses on to the page's sound, each with the clock's present
 * reading, so the page can relate them to game time.
 */
#include "platform/web/web_audio.h"

#include "platform/web/page_calls.h"

namespace glix {

namespace {
double asDouble(TimeNs ns) { return static_cast<double>(ns); }
}  // namespace

void WebAudio::play(const ScheduledTone& tone) {
  page::playTone(tone.divisor, tone.lengthFastTicks, asDouble(tone.startNs),
                 asDouble(clock_.now()));
}

void WebAudio::stopAll() { page::stopTones(asDouble(clock_.now())); }

void WebAudio::setPaused(bool paused) { page::pauseSound(paused, asDouble(clock_.now())); }

}  // namespace glix
