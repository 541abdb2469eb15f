/*
 * Turns the stick SDL offers into game-port counts, one reading per sample() call. Each call
 * refreshes SDL's state, lets followPlugging() drop or open a device, reads a push in SDL axis
 * units and converts both axes with stickCount(). joystick_ tells whether a device is open, and
 * controller_ beside it decides which of the two push methods reads it.
 */
#include "platform/sdl/sdl_stick.h"

#include "platform/common/stick_counts.h"

namespace glix {

namespace {

constexpr Sint16 kFullLeft = SDL_JOYSTICK_AXIS_MIN;
constexpr Sint16 kFullRight = SDL_JOYSTICK_AXIS_MAX;

// A D-pad held one way overrides the stick on that axis.
Sint16 padOverride(Sint16 axis, bool towardsLow, bool towardsHigh) {
  // Both ways held at once cancel out, and the stick's own position counts.
  if (towardsLow && !towardsHigh) return kFullLeft;
  if (towardsHigh && !towardsLow) return kFullRight;
  return axis;
}

}  // namespace

SdlStick::~SdlStick() { close(); }

void SdlStick::close() {
  if (controller_ != nullptr) {
    SDL_GameControllerClose(controller_);  // closes its joystick too
  } else if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
  }
  // Cleared so that a second close(), as from the destructor, does nothing.
  controller_ = nullptr;
  joystick_ = nullptr;
}

void SdlStick::followPlugging() {
  // A stick pulled out is closed first, so another can be opened in the same call.
  if (joystick_ != nullptr && SDL_JoystickGetAttached(joystick_) == SDL_FALSE) close();
  if (joystick_ != nullptr || SDL_NumJoysticks() < 1) return;
  const SDL_JoystickID first = SDL_JoystickGetDeviceInstanceID(0);
  // SDL gives a device a new instance id when it is plugged in again, so a refused one gets
  // another try then.
  if (first == refused_) return;
  if (SDL_IsGameController(0) == SDL_TRUE) {
    controller_ = SDL_GameControllerOpen(0);
    if (controller_ != nullptr) joystick_ = SDL_GameControllerGetJoystick(controller_);
  } else {
    joystick_ = SDL_JoystickOpen(0);
  }
  refused_ = joystick_ == nullptr ? first : -1;
}

SdlStick::Push SdlStick::controllerPush() const {
  auto held = [this](SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(controller_, button) != 0;
  };
  const Sint16 x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
  const Sint16 y = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
  return Push{
      padOverride(x, held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)),
      padOverride(y, held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN))};
}

SdlStick::Push SdlStick::joystickPush() const {
  const int axes = SDL_JoystickNumAxes(joystick_);
  Sint16 x = axes > 0 ? SDL_JoystickGetAxis(joystick_, 0) : 0;
  Sint16 y = axes > 1 ? SDL_JoystickGetAxis(joystick_, 1) : 0;
  // A diagonal sets two bits of the hat, so left and up together give a full push on both axes.
  if (SDL_JoystickNumHats(joystick_) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(joystick_, 0);
    x = padOverride(x, (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0);
    y = padOverride(y, (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
  }
  return Push{x, y};
}

StickReading SdlStick::sample() {
  // Reads what the devices reported and notices devices that came or went.
  SDL_JoystickUpdate();
  followPlugging();
  StickReading reading;
  if (joystick_ == nullptr) return reading;
  const Push push = controller_ != nullptr ? controllerPush() : joystickPush();
  reading.counts[0] = stickCount(push.x, kNeutralX);
  reading.counts[1] = stickCount(push.y, kNeutralY);
  return reading;
}

}  // namespace glix
