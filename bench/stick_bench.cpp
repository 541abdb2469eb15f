// What one joystick sample costs: play takes two in every step under joystick control.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "console/machine/joystick.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_stick.h"

namespace {

// The clock handed to both sessions stands still at zero; the benchmark library does the timing.
glix::TimeNs noClock() { return 0; }

void BM_StickSampleGamepad(benchmark::State& state) {
  glix::SdlSession session(glix::SoundOptions{.mute = true}, &noClock);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "bench gamepad";
  // The result is a device index, negative on failure, and the same index detaches the device at
  // the end.
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  glix::Joystick joystick(session.stick());
  for (auto _ : state) {
    // One iteration reads both 0 and 1, so the reported time covers two calls; DoNotOptimize keeps
    // the compiler from dropping unused results.
    benchmark::DoNotOptimize(joystick.readStick(0));
    benchmark::DoNotOptimize(joystick.readStick(1));
  }
  SDL_JoystickDetachVirtual(index);
}
BENCHMARK(BM_StickSampleGamepad);

void BM_StickSampleNoneConnected(benchmark::State& state) {
  glix::SdlSession session(glix::SoundOptions{.mute = true}, &noClock);
  glix::Joystick joystick(session.stick());
  // A single call per iteration here: compare it with half the gamepad figure.
  for (auto _ : state) benchmark::DoNotOptimize(joystick.readStick(0));
}
BENCHMARK(BM_StickSampleNoneConnected);

}  // namespace
