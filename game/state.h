#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace glix {

// The room that stands for the way home, after the last room.
inline constexpr float kHomeRoom = 12;

// The one record of game variables for the whole program run. Every numeric field is a
// single-precision real whose values are whole numbers; all start at 0.
struct GameState {
  float score = 0;
  float highScore = 0;
  float lives = 0;
  float room = 0;  // 1 to 11 in play; kHomeRoom means home
  float mushroomsLeft = 0;
  float targetLength = 0;
  float bodyColor = 0;  // 9 to 15
  float stepDelay = 0;  // wait counts spent in every tick
  float minStepDelay = 0;
  float headX = 0;  // column 0 to 39
  float headY = 0;  // row 0 to 24
  float stepX = 0;
  float stepY = 0;
  float heading = 0;      // 1 right, 2 left, 3 down, 4 up
  float lastHeading = 0;  // heading at the last full tick; never reset
  float controlMode = 0;  // controlBy::joystick or controlBy::keyboard
  float mushroomGlyph = 0;
  float nextBonusRoom = 0;
  float crawlDelay = 0;

  // One byte per occupied cell, oldest first, the head last: columns and rows.
  std::string bodyColumns;
  std::string bodyRows;

  // The rank texts, indexed by room 1 to 12 (index 0 unused).
  std::array<std::string, 13> rankNames;

  GameState();
};

// Direction codes of `heading` and `lastHeading`.
namespace direction {
inline constexpr float right = 1;
inline constexpr float left = 2;
inline constexpr float down = 3;
inline constexpr float up = 4;
}  // namespace direction

// Codes of `controlMode`.
namespace controlBy {
inline constexpr float joystick = 1;
inline constexpr float keyboard = 2;
}  // namespace controlBy

// A numeric field by its name, for tools that read and set the state.
struct NumericField {
  std::string_view name;
  float GameState::*member;
};
std::span<const NumericField> numericFields();
const NumericField* findNumericField(std::string_view name);

}  // namespace glix
