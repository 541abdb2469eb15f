#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/host.h"
#include "platform/audio/tone_renderer.h"

namespace glix {

// The speaker on SDL's default audio output. The game thread hands tones over without
// waiting; SDL's audio thread turns them into sound. Needs SDL's audio part started.
class SdlAudioSink final : public AudioSink {
 public:
  // The game's clock (Host::now). It is read on the audio thread, so it must be safe to
  // call from there; a steady clock is.
  using Clock = std::function<TimeNs()>;

  // Opens and starts the default output. Null, with the reason in `error`, when no audio
  // device can be opened. Closing lets the last tone handed over play out first.
  static std::unique_ptr<SdlAudioSink> open(Clock clock, int volume, std::string& error);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  void play(const ScheduledTone& tone) override { renderer_->play(tone); }
  void stopAll(TimeNs) override { renderer_->stopAll(); }
  void setPaused(bool paused) override { renderer_->setPaused(paused); }

  // 0 to 100; the level follows the square of it.
  void setVolume(int percent) { renderer_->setVolume(percent); }
  void setMuted(bool muted) { renderer_->setMuted(muted); }

  int sampleRate() const { return spec_.freq; }
  int channels() const { return spec_.channels; }
  // How far the sound trails the game's clock, on top of the device's own latency.
  TimeNs lagNs() const { return renderer_->lagNs(); }

  // Waits until everything handed over has been played, or `longest` has passed; true when
  // it all came out.
  bool waitUntilPlayedOut(std::chrono::milliseconds longest);

 private:
  explicit SdlAudioSink(Clock clock) : clock_(std::move(clock)) {}
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);
  void fill(float* samples, std::size_t frames);

  Clock clock_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::unique_ptr<ToneRenderer> renderer_;
  std::vector<float> mono_;  // one callback's worth, for spreading over several channels
};

}  // namespace glix
