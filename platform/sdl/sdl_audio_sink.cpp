#include "platform/sdl/sdl_audio_sink.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace glix {

namespace {
constexpr int kPreferredRate = 48000;
// About 11 ms a callback: short enough for a prompt start, long enough for slow machines.
constexpr Uint16 kPreferredFrames = 512;
// The longest that closing waits for the sound to play out: the console has already waited
// for the tones themselves, so only the trail behind the clock is left.
constexpr std::chrono::milliseconds kLongestPlayOut{250};
}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(Clock clock, int volume, std::string& error) {
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(std::move(clock)));
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kPreferredFrames;
  wanted.callback = &SdlAudioSink::fill;
  wanted.userdata = sink.get();
  // SDL converts the sample format itself; rate, channels and buffer size are taken as the
  // device likes them, which saves a resampling step.
  const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                      SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &sink->spec_, allowed);
  if (sink->device_ == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The device starts paused, so the callback cannot run before this is ready.
  sink->renderer_ = std::make_unique<ToneRenderer>(sink->spec_.freq, sink->spec_.samples, volume);
  sink->mono_.assign(sink->spec_.samples, 0.0f);
  SDL_PauseAudioDevice(sink->device_, 0);
  return sink;
}

bool SdlAudioSink::waitUntilPlayedOut(std::chrono::milliseconds longest) {
  const std::uint64_t counted = renderer_->renderCount();
  const auto giveUp = std::chrono::steady_clock::now() + longest;
  for (;;) {
    // Two more callbacks: one may have been under way when the last tone was handed over.
    if (renderer_->renderCount() >= counted + 2 && renderer_->quiet()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

SdlAudioSink::~SdlAudioSink() {
  if (device_ == 0) return;
  // The sound trails the game's clock; let what was handed over come out before closing.
  waitUntilPlayedOut(kLongestPlayOut);
  // Closing waits for a running callback to finish, so nothing here is used after.
  SDL_CloseAudioDevice(device_);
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
