#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/machine/host.h"
#include "platform/audio/sound_options.h"

namespace glix {

// Named only, so that the program sees no SDL header.
class SdlAudioSink;
class SdlStick;

// SDL for the speaker and the joystick, for as long as the program runs. It starts only
// SDL's audio and game-controller parts, never video, so it serves a terminal host as well
// as a window, and it leaves every signal to the program. The game-controller part starts
// at the stick's first sample, so a game played with the keyboard never looks for one.
// Nothing here fails the program: without an audio device the game plays silently at the
// same pace, and `notice()` holds the one line to print once the screen has been given
// back, made by noSoundNotice from SDL's reason.
std::string noSoundNotice(std::string_view reason);

class SdlSession {
 public:
  // `clock` is the game's clock (Host::now) and is read on the audio thread.
  using Clock = std::function<TimeNs()>;
  SdlSession(const SoundOptions& options, Clock clock);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  AudioSink& audio();
  StickSource& stick();
  // The speaker itself, null when muted or when no device could be opened.
  SdlAudioSink* speaker() { return speaker_.get(); }

  // Empty, or why the game had no sound.
  const std::string& notice() const { return notice_; }

 private:
  // The stick as the game sees it: SDL's, once its first sample has started it.
  class StickOnDemand final : public StickSource {
   public:
    explicit StickOnDemand(SdlSession& session) : session_(session) {}
    StickReading sample() override;

   private:
    SdlSession& session_;
  };

  void startAudio(const SoundOptions& options, Clock clock);
  void startSticks();

  bool audioStarted_ = false;
  bool sticksStarted_ = false;
  bool sticksTried_ = false;
  std::unique_ptr<SdlAudioSink> speaker_;
  std::unique_ptr<SdlStick> sdlStick_;
  SilentSink silent_;
  NoStick noStick_;
  StickOnDemand stickOnDemand_{*this};
  std::string notice_;
};

}  // namespace glix
