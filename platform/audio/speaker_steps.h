#pragma once

#include <chrono>

namespace glix {

// What a speaker's watcher goes by when it decides whether its device sleeps or wakes.
struct SpeakerView {
  using Time = std::chrono::steady_clock::time_point;
  bool open = false;    // the device is open
  bool paused = false;  // the game's clock stands: nothing may sound
  bool quiet = false;   // the renderer has nothing left to sound
  Time now{};
  Time awakeUntil{};  // the device is wanted open until then (a tone and a while after)
  Time retryAt{};     // a device that would not open is tried again from then on
};

// The watcher's next step: open the device, close it, or wait, and for what.
enum class SpeakerStep {
  open,            // wanted, asleep, and its retry time has come
  close,           // not wanted any more, and nothing can still sound
  lookAgainSoon,   // not wanted, but a tone that fell behind the clock still sounds
  waitUntilDone,   // open and wanted: until its time is up or a change comes
  waitUntilRetry,  // wanted, but the last open failed: until the retry time or a change
  waitForChange,   // asleep and not wanted: until a tone or the pause's end
};

// The rule by which the device sleeps while nothing sounds and wakes for the next tone; no
// device, clock or thread in it.
SpeakerStep nextSpeakerStep(const SpeakerView& view);

}  // namespace glix
