#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/options.h"
#include "console/host_loop/host_loop.h"
#include "console/machine/host.h"
#include "platform/audio/sound_options.h"
#include "platform/common/key_bindings.h"

// What glix asks of SDL. SDL, and all it brings (X11, Wayland, PulseAudio, ALSA and the rest),
// is two modules' alone, which glix loads only once they are first wanted (app/sdl_on_demand.h):
// glix-speaker.so (app/speaker_module.cpp) for the speaker and the pads, and glix-window.so
// (app/window_module.cpp) for a window, which alone needs Xlib and the fonts' zlib (and
// loads libpng for its pictures only when F12 first asks for one, app/picture_module.h). A game in
// the terminal played by the keyboard with the sound off loads none of them. Across the seam go
// only these classes, whose calls are all virtual, and the console's own interfaces.
namespace glix::app {

// SDL's speaker and sticks, for as long as the program runs (platform/sdl/sdl_session.h).
class SdlSound {
 public:
  virtual ~SdlSound() = default;
  virtual AudioSink& audio() = 0;
  virtual StickSource& stick() = 0;
  // Empty, or the one line that says why the game had no sound.
  virtual std::string notice() const = 0;
};

// A game's window (platform/sdl/window_host.h).
class SdlWindow {
 public:
  virtual ~SdlWindow() = default;
  virtual Host& host() = 0;
};

class SpeakerModule {
 public:
  virtual ~SpeakerModule() = default;
  // The speaker opens at once unless `options` mute it; the sticks start at their first
  // sample. `clock` is the game's, read on the audio thread.
  virtual std::unique_ptr<SdlSound> startSound(const SoundOptions& options,
                                               std::function<TimeNs()> clock) const = 0;
  // SDL keeps data of its own for each thread that calls it (its last error among them) and
  // gives it back only for its own threads: a thread of glix's that used SDL calls this as
  // it ends.
  virtual void threadEnds() const = 0;
};

class WindowModule {
 public:
  virtual ~WindowModule() = default;
  // Whether a window can be opened: a display is named and SDL's video starts on it.
  virtual bool windowAvailable() const = 0;
  // The window the options ask for, whose font must show `characters`; null when none can
  // be had, with why in `why`, a whole message for the player.
  virtual std::unique_ptr<SdlWindow> openWindow(const Options& options, const KeyBindings& keys,
                                                std::span<const std::uint8_t> characters,
                                                HostParts parts, std::string& why) const = 0;
};

}  // namespace glix::app

// Each module's one entry point, found by this name.
#define GLIX_SPEAKER_MODULE_ENTRY "glixSpeakerModule"
#define GLIX_WINDOW_MODULE_ENTRY "glixWindowModule"
extern "C" const glix::app::SpeakerModule* glixSpeakerModule();
extern "C" const glix::app::WindowModule* glixWindowModule();
