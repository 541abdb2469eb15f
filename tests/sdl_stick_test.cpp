// The joystick as play reads it, through the console's readStick, with SDL's virtual
// joysticks standing in for a gamepad and a plain stick.
#include <SDL.h>
#include <gtest/gtest.h>

#include "console/machine/joystick.h"
#include "console/machine/stick_bands.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_stick.h"
#include "sdl_fixture.h"

namespace glix::testing {
namespace {

// A virtual device, plugged in for as long as it lives.
class VirtualStick {
 public:
  explicit VirtualStick(const SDL_VirtualJoystickDesc& desc) {
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) handle_ = SDL_JoystickOpen(index);
  }
  ~VirtualStick() { pullOut(); }
  VirtualStick(const VirtualStick&) = delete;
  VirtualStick& operator=(const VirtualStick&) = delete;

  bool ok() const { return handle_ != nullptr; }
  void axis(int index, Sint16 value) { SDL_JoystickSetVirtualAxis(handle_, index, value); }
  void button(int index, bool down) {
    SDL_JoystickSetVirtualButton(handle_, index, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void hat(Uint8 value) { SDL_JoystickSetVirtualHat(handle_, 0, value); }
  void pullOut() {
    if (handle_ == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle_);
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  SDL_Joystick* handle_ = nullptr;
};

SDL_VirtualJoystickDesc gamepadDesc() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test gamepad";
  return desc;
}

SDL_VirtualJoystickDesc plainStickDesc() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 2;
  desc.nhats = 1;
  desc.name = "test stick";
  return desc;
}

class SdlStickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is plugged in and comes first";
  }
  // Both axes of one sample, as a play step reads them: stick 0 samples, stick 1 follows.
  std::pair<int, int> read() {
    const int x = joystick.readStick(0);
    return {x, joystick.readStick(1)};
  }

  SteadyHost host;
  SdlSession session{SoundOptions{.mute = true}, host.clock()};
  Joystick joystick{session.stick()};
};

struct Push {
  const char* what;
  Sint16 x;
  Sint16 y;
  int pad;    // a gamepad's SDL_CONTROLLER_BUTTON_DPAD_*, or -1
  Uint8 hat;  // the same on a plain joystick's hat
  // What the steering sees: -1 below the neutral band, 0 inside, 1 above.
  int xSide;
  int ySide;
};

int side(int count, NeutralBand band) { return count < band.low ? -1 : count > band.high ? 1 : 0; }

constexpr Push kPushes[] = {
    {"centred", 0, 0, -1, SDL_HAT_CENTERED, 0, 0},
    {"resting a little off centre", -4000, 5000, -1, SDL_HAT_CENTERED, 0, 0},
    {"a third of the way right and down", 10000, 10000, -1, SDL_HAT_CENTERED, 0, 0},
    {"full left", SDL_JOYSTICK_AXIS_MIN, 0, -1, SDL_HAT_CENTERED, -1, 0},
    {"full right", SDL_JOYSTICK_AXIS_MAX, 0, -1, SDL_HAT_CENTERED, 1, 0},
    {"full up", 0, SDL_JOYSTICK_AXIS_MIN, -1, SDL_HAT_CENTERED, 0, -1},
    {"full down", 0, SDL_JOYSTICK_AXIS_MAX, -1, SDL_HAT_CENTERED, 0, 1},
    {"half left and up", -16384, -16384, -1, SDL_HAT_CENTERED, -1, -1},
    {"half right and down", 16384, 16384, -1, SDL_HAT_CENTERED, 1, 1},
    {"D-pad left", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_HAT_LEFT, -1, 0},
    {"D-pad right", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_HAT_RIGHT, 1, 0},
    {"D-pad up", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_HAT_UP, 0, -1},
    {"D-pad down", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_HAT_DOWN, 0, 1},
};

TEST_F(SdlStickTest, AGamepadsLeftStickAndDPadSteerPastTheThresholds) {
  VirtualStick pad(gamepadDesc());
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  for (const Push& push : kPushes) {
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, push.x);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, push.y);
    if (push.pad >= 0) pad.button(push.pad, true);
    const auto [x, y] = read();
    EXPECT_EQ(side(x, kNeutralX), push.xSide) << push.what << ": x " << x;
    EXPECT_EQ(side(y, kNeutralY), push.ySide) << push.what << ": y " << y;
    if (push.pad >= 0) pad.button(push.pad, false);
  }
  // A full push reads at the ends of the range.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_EQ(read(), std::make_pair(0, 255));
}

TEST_F(SdlStickTest, APlainJoysticksFirstAxesAndHatSteerPastTheThresholds) {
  VirtualStick stick(plainStickDesc());
  ASSERT_TRUE(stick.ok()) << SDL_GetError();
  for (const Push& push : kPushes) {
    stick.axis(0, push.x);
    stick.axis(1, push.y);
    stick.hat(push.hat);
    const auto [x, y] = read();
    EXPECT_EQ(side(x, kNeutralX), push.xSide) << push.what << ": x " << x;
    EXPECT_EQ(side(y, kNeutralY), push.ySide) << push.what << ": y " << y;
  }
}

TEST_F(SdlStickTest, AStickPluggedInOrPulledOutDuringPlayIsPickedUp) {
  // None yet: the axes do not answer and read 0, as from the start.
  EXPECT_EQ(read(), std::make_pair(0, 0));
  {
    VirtualStick pad(gamepadDesc());
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    EXPECT_EQ(side(read().first, kNeutralX), 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX);
    EXPECT_EQ(read(), std::make_pair(255, 255));
    // Pulled out while held right and down: the axes stop answering and keep their counts
    // (the host pauses the game for the player).
    pad.pullOut();
    EXPECT_EQ(read(), std::make_pair(255, 255));
    EXPECT_EQ(session.stick().sample().counts[0], StickReading::kAxisSilent);
  }
  VirtualStick another(plainStickDesc());
  ASSERT_TRUE(another.ok()) << SDL_GetError();
  another.axis(1, SDL_JOYSTICK_AXIS_MIN);
  EXPECT_EQ(read().second, 0);
  another.axis(1, SDL_JOYSTICK_AXIS_MAX);
  EXPECT_EQ(read().second, 255);
}

}  // namespace
}  // namespace glix::testing
