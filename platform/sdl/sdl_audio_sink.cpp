#include "platform/sdl/sdl_audio_sink.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>

#include "platform/audio/speaker_steps.h"
#include "platform/common/fault_signals.h"

namespace glix {

namespace {
constexpr int kPreferredRate = 48000;
// About 11 ms a callback: short enough for a prompt start, long enough for slow machines.
constexpr Uint16 kPreferredFrames = 512;
// The longest that closing waits for the sound to play out: the console has already waited
// for the tones themselves, so only the trail behind the clock is left.
constexpr std::chrono::milliseconds kLongestPlayOut{250};
// A device that will not open again is tried no more often than this.
constexpr std::chrono::milliseconds kRetryAfter{1000};
// While tones still sound past the time they were due to end, the watcher looks again after
// this long.
constexpr std::chrono::milliseconds kLookAgain{100};

// The signals go to the game's thread, not to the watcher or the audio threads it starts.
void keepSignalsAway() {
  sigset_t blocked;
  sigfillset(&blocked);
  for (const int fault : kFaultSignals) sigdelset(&blocked, fault);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}
}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(Clock clock, int volume, std::string& error) {
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(std::move(clock)));
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kPreferredFrames;
  // SDL converts the sample format itself; rate, channels and buffer size are taken as the
  // device likes them, which saves a resampling step.
  const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                      SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  sink->volume_ = volume;
  if (!sink->openDevice(wanted, allowed, error)) return nullptr;
  sink->awakeUntil_ = Steady::now() + kStayAwake;
  sink->watcher_ = std::thread([raw = sink.get()] { raw->watch(); });
  return sink;
}

bool SdlAudioSink::openDevice(const SDL_AudioSpec& wanted, int allowedChanges, std::string& error) {
  SDL_AudioSpec asked = wanted;
  asked.callback = &SdlAudioSink::fill;
  asked.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &asked, &obtained, allowedChanges);
  if (device == 0) {
    error = SDL_GetError();
    return false;
  }
  if (!renderer_) {
    // The device starts paused, so the callback cannot run before this is ready. Opened
    // again, it is asked for exactly this, so the renderer goes on as it was.
    spec_ = obtained;
    renderer_ = std::make_unique<ToneRenderer>(spec_.freq, spec_.samples, volume_);
    mono_.assign(spec_.samples, 0.0f);
  }
  {
    const std::lock_guard lock(mutex_);
    device_ = device;
    ++opened_;
  }
  justOpened_.store(true, std::memory_order_release);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlAudioSink::closeDevice() {
  SDL_AudioDeviceID device = 0;
  {
    const std::lock_guard lock(mutex_);
    device = device_;
    device_ = 0;
  }
  // Closing waits for a running callback to finish, so nothing here is used after.
  if (device != 0) SDL_CloseAudioDevice(device);
}

void SdlAudioSink::keepAwakeUntil(Steady::time_point until) {
  const std::lock_guard lock(mutex_);
  awakeUntil_ = std::max(awakeUntil_, until);
  ++askedChanges_;
  // An open device is watched until its time is up anyway; only a sleeping one needs waking.
  if (device_ == 0) changed_.notify_one();
}

void SdlAudioSink::play(const ScheduledTone& tone) {
  renderer_->play(tone);
  // Open until the tone has come out, trailing the clock, and a while after.
  const TimeNs ahead = tone.startNs + fastTicksToNs(tone.lengthFastTicks) - clock_() + lagNs();
  keepAwakeUntil(Steady::now() + std::chrono::nanoseconds(std::max<TimeNs>(ahead, 0)) + kStayAwake);
}

void SdlAudioSink::setPaused(bool paused) {
  renderer_->setPaused(paused);
  const std::lock_guard lock(mutex_);
  paused_ = paused;
  ++askedChanges_;
  // Paused, nothing sounds: the device sleeps at once. Going on, it wakes for what waits.
  if (!paused) awakeUntil_ = std::max(awakeUntil_, Steady::now() + kStayAwake);
  changed_.notify_one();
}

bool SdlAudioSink::awake() const {
  const std::lock_guard lock(mutex_);
  return device_ != 0;
}

bool SdlAudioSink::settled() const {
  const std::lock_guard lock(mutex_);
  return waiting_ && seenChanges_ == askedChanges_;
}

int SdlAudioSink::wakeUps() const {
  const std::lock_guard lock(mutex_);
  return opened_;
}

// The watcher: opens the device when a tone is handed over while it sleeps, closes it once
// its time is up and the renderer has nothing left, and otherwise sleeps itself.
void SdlAudioSink::watch() {
  keepSignalsAway();
  Steady::time_point retryAt{};
  std::unique_lock lock(mutex_);
  while (!ending_) {
    const SpeakerView view{device_ != 0,  paused_,     device_ != 0 && renderer_->quiet(),
                           Steady::now(), awakeUntil_, retryAt};
    const SpeakerStep step = nextSpeakerStep(view);
    if (step == SpeakerStep::open || step == SpeakerStep::close) {
      lock.unlock();
      if (step == SpeakerStep::close) {
        closeDevice();
      } else {
        std::string error;
        if (!openDevice(spec_, 0, error)) retryAt = view.now + kRetryAfter;
      }
      lock.lock();
      continue;
    }
    // Every change asked for before this wait has been seen.
    seenChanges_ = askedChanges_;
    waiting_ = true;
    switch (step) {
      case SpeakerStep::lookAgainSoon: changed_.wait_for(lock, kLookAgain); break;
      case SpeakerStep::waitUntilDone: changed_.wait_until(lock, awakeUntil_); break;
      case SpeakerStep::waitUntilRetry: changed_.wait_until(lock, retryAt); break;
      default: changed_.wait(lock); break;
    }
    waiting_ = false;
  }
}

bool SdlAudioSink::waitUntilPlayedOut(std::chrono::milliseconds longest) {
  const std::uint64_t counted = renderer_->renderCount();
  const auto giveUp = Steady::now() + longest;
  for (;;) {
    {
      // Asleep with nothing handed over since: all of it has come out.
      const std::lock_guard lock(mutex_);
      if (device_ == 0 && (paused_ || Steady::now() >= awakeUntil_)) return true;
    }
    // Two more callbacks: one may have been under way when the last tone was handed over.
    if (renderer_->renderCount() >= counted + 2 && renderer_->quiet()) return true;
    if (Steady::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

SdlAudioSink::~SdlAudioSink() {
  if (!renderer_) return;  // never opened
  // The sound trails the game's clock; let what was handed over come out before closing.
  if (watcher_.joinable()) {
    waitUntilPlayedOut(kLongestPlayOut);
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    changed_.notify_one();
    watcher_.join();
  }
  closeDevice();
}

void SDLCALL SdlAudioSink::fill(void* self, Uint8* stream, int bytes) {
  auto& sink = *static_cast<SdlAudioSink*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float) /
                      static_cast<std::size_t>(sink.spec_.channels);
  // SDL hands a byte buffer laid out for the float format it was opened with.
  sink.fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioSink::fill(float* samples, std::size_t frames) {
  const TimeNs now = clock_();
  if (justOpened_.exchange(false, std::memory_order_acq_rel)) {
    firstCallNs_.store(now, std::memory_order_release);
  }
  const auto channels = static_cast<std::size_t>(spec_.channels);
  if (channels == 1) {
    renderer_->render(samples, frames, now);
    return;
  }
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t count = std::min(frames - done, mono_.size());
    renderer_->render(mono_.data(), count, now);
    for (std::size_t i = 0; i < count; ++i) {
      std::fill_n(samples + (done + i) * channels, channels, mono_[i]);
    }
    done += count;
  }
}

}  // namespace glix
