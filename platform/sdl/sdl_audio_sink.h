#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/machine/host.h"
#include "platform/audio/tone_renderer.h"

namespace glix {

// The speaker on SDL's default audio output. The game thread hands tones over without
// waiting; SDL's audio thread turns them into sound. Needs SDL's audio part started.
//
// A device that is open costs wake-ups even while it plays silence, paused or not, so once
// nothing has sounded for a while (or the game is paused) the device is closed, and it opens
// again when the next tone is handed over. Both happen on a thread of the sink's own, so the
// game never waits for the device. The sound trails the clock by `lagNs()`: a device that
// opens within it starts the first tone after a silence where the clock puts it; one that
// takes longer starts it as soon as it can, whole, and the tones joined to it follow on.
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

  void play(const ScheduledTone& tone) override;
  void stopAll() override { renderer_->stopAll(); }
  void setPaused(bool paused) override;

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

  // Whether the device is open now, and how many times it has been opened so far.
  bool awake() const;
  int wakeUps() const;
  // The game's clock as the device, opened last, asked for its first sound: what the sound
  // after a wake-up is placed from.
  TimeNs firstCallAfterOpenNs() const { return firstCallNs_.load(std::memory_order_acquire); }
  // Whether the watcher has seen every tone and pause handed over so far and sleeps on what
  // it decided: a sign for tests that the device is as it will stay until the next change.
  bool settled() const;
  // How long the device stays open once nothing sounds.
  static constexpr std::chrono::milliseconds kStayAwake{1000};

 private:
  using Steady = std::chrono::steady_clock;
  explicit SdlAudioSink(Clock clock) : clock_(std::move(clock)) {}
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);
  void fill(float* samples, std::size_t frames);
  bool openDevice(const SDL_AudioSpec& wanted, int allowedChanges, std::string& error);
  void closeDevice();
  void keepAwakeUntil(Steady::time_point until);
  void watch();

  Clock clock_;
  int volume_ = 0;                // what the renderer starts with
  SDL_AudioDeviceID device_ = 0;  // 0 while asleep; set and cleared by the watcher
  SDL_AudioSpec spec_{};
  std::unique_ptr<ToneRenderer> renderer_;
  std::vector<float> mono_;  // one callback's worth, for spreading over several channels
  std::atomic<bool> justOpened_{false};  // the next callback is the device's first
  std::atomic<TimeNs> firstCallNs_{0};

  // What the watcher thread goes by; the game thread sets it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Steady::time_point awakeUntil_{};
  bool paused_ = false;
  bool ending_ = false;
  int opened_ = 0;
  std::uint64_t askedChanges_ = 0;  // tones and pauses handed over
  std::uint64_t seenChanges_ = 0;   // of those, what the watcher had seen as it last slept
  bool waiting_ = false;            // the watcher sleeps on its decision
  std::thread watcher_;
};

}  // namespace glix
