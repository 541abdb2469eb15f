// The speaker's sound for the page: the window's tone renderer, built into a WebAssembly
// module of its own that the page's audio thread (page/tone_worklet.js) runs. It has no
// emscripten runtime and imports nothing, so an AudioWorklet can instantiate it at once.
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/audio/tone_renderer.h"

namespace {

// One render quantum of Web Audio is 128 frames; a ScriptProcessor takes more at a time.
constexpr std::size_t kMostFrames = 4096;

alignas(glix::ToneRenderer) unsigned char rendererStorage[sizeof(glix::ToneRenderer)];
glix::ToneRenderer* renderer = nullptr;
float samples[kMostFrames];

}  // namespace

extern "C" {

// `framesPerCall` is how far ahead of the page's audio clock a tone handed over is placed,
// in frames (the renderer's lag); the page passes what its messages may take to arrive.
__attribute__((export_name("tones_start"))) void tonesStart(int sampleRate, int framesPerCall,
                                                            int volume) {
  if (renderer != nullptr) renderer->~ToneRenderer();
  renderer = new (rendererStorage) glix::ToneRenderer(sampleRate, framesPerCall, volume);
}

__attribute__((export_name("tones_play"))) void tonesPlay(int divisor, double lengthFastTicks,
                                                          double startNs) {
  renderer->play(glix::ScheduledTone{static_cast<std::uint16_t>(divisor),
                                     static_cast<std::uint32_t>(lengthFastTicks),
                                     static_cast<glix::TimeNs>(startNs)});
}

__attribute__((export_name("tones_stop"))) void tonesStop() { renderer->stopAll(); }

__attribute__((export_name("tones_set_paused"))) void tonesSetPaused(int paused) {
  renderer->setPaused(paused != 0);
}

__attribute__((export_name("tones_set_volume"))) void tonesSetVolume(int percent, int muted) {
  renderer->setVolume(percent);
  renderer->setMuted(muted != 0);
}

// Makes `frames` (at most kMostFrames) samples for the moment `nowNs` of the game's clock;
// returns where they are in the module's memory.
__attribute__((export_name("tones_render"))) float* tonesRender(int frames, double nowNs) {
  const auto count = static_cast<std::size_t>(frames) < kMostFrames
                         ? static_cast<std::size_t>(frames)
                         : kMostFrames;
  renderer->render(samples, count, static_cast<glix::TimeNs>(nowNs));
  return samples;
}

// True once everything handed over has sounded and died away.
__attribute__((export_name("tones_quiet"))) int tonesQuiet() { return renderer->quiet() ? 1 : 0; }

}  // extern "C"
