#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/sdl_modules.h"
#include "app/speaker_until_open.h"
#include "console/machine/host.h"
#include "platform/audio/sound_options.h"

namespace glix::app {

// SDL as glix wants it: its modules (app/sdl_modules.h) loaded only when a window, the
// speaker or a pad is first wanted. The speaker may open on a thread of its own while the game
// shows its first frames: what sounds until then is handed over once it is open, and the
// sound trails the game's clock by enough that little of it is lost. The sticks start at
// their first sample. Nothing here fails the program: without the module or a device the
// game plays silently at the same pace, and `notice()` says why.
class SdlOnDemand {
 public:
  using Clock = std::function<TimeNs()>;
  // `clock` is the game's clock and is read on the audio thread.
  SdlOnDemand(const SoundOptions& options, Clock clock);
  ~SdlOnDemand();
  SdlOnDemand(const SdlOnDemand&) = delete;
  SdlOnDemand& operator=(const SdlOnDemand&) = delete;

  // The window's module, loaded at the first call; null with the reason in `why`.
  const WindowModule* windowModule(std::string& why);
  // Opens the speaker (unless muted) on a thread of its own, or on this one: a window must
  // not start SDL's video while another thread starts its audio.
  void openSpeakerInBackground();
  void openSpeakerNow();

  AudioSink& audio();
  StickSource& stick() { return stick_; }
  // Empty, or why the game had no sound: to print once the screen has been given back.
  std::string notice();

 private:
  class Stick final : public StickSource {
   public:
    explicit Stick(SdlOnDemand& owner) : owner_(owner) {}
    StickReading sample() override;

   private:
    SdlOnDemand& owner_;
    StickSource* sdl_ = nullptr;
    bool tried_ = false;
  };

  const SpeakerModule* speakerModule();
  void openSpeaker();
  // SDL's speaker and sticks, started once by whichever wants them first.
  SdlSound* sound(bool withSpeaker);
  void finishOpening();

  SoundOptions options_;
  Clock clock_;
  bool speakerTried_ = false;
  const SpeakerModule* speakerModule_ = nullptr;
  std::string speakerError_;
  bool windowTried_ = false;
  const WindowModule* windowModule_ = nullptr;
  std::string windowError_;
  std::unique_ptr<SdlSound> sound_;
  std::string notice_;
  SpeakerUntilOpen speaker_;
  SilentSink silent_;
  Stick stick_{*this};
  std::thread opener_;
};

}  // namespace glix::app
