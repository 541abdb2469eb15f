#pragma once

#include <SDL.h>

#include "console/machine/host.h"

namespace glix {

// Stick A of the game port, played with the first joystick or game controller that SDL
// finds: a controller's left stick, or a plain joystick's first two axes, with the D-pad
// (or a plain joystick's first hat) as a full push. A stick plugged in or pulled out
// during play is picked up at the next sample; without one the axes do not answer.
// Needs SDL's game-controller part started. Game thread only.
class SdlStick final : public StickSource {
 public:
  SdlStick() = default;
  ~SdlStick() override;
  SdlStick(const SdlStick&) = delete;
  SdlStick& operator=(const SdlStick&) = delete;

  StickReading sample() override;
  bool connected() const { return joystick_ != nullptr; }

 private:
  struct Push {
    Sint16 x;
    Sint16 y;
  };
  void followPlugging();
  void close();
  Push controllerPush() const;
  Push joystickPush() const;

  SDL_Joystick* joystick_ = nullptr;
  SDL_GameController* controller_ = nullptr;  // set when the stick is a known controller
  // A device that would not open is not tried again at every sample.
  SDL_JoystickID refused_ = -1;
};

}  // namespace glix
