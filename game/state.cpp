#include "game/state.h"

namespace glix {

namespace {

// The worm can hold 240 cells and one more on the tick that meets something.
constexpr std::size_t kMaxBodyCells = 241;

constexpr NumericField kNumericFields[] = {
    {"score", &GameState::score},
    {"highScore", &GameState::highScore},
    {"lives", &GameState::lives},
    {"room", &GameState::room},
    {"mushroomsLeft", &GameState::mushroomsLeft},
    {"targetLength", &GameState::targetLength},
    {"bodyColor", &GameState::bodyColor},
    {"stepDelay", &GameState::stepDelay},
    {"minStepDelay", &GameState::minStepDelay},
    {"headX", &GameState::headX},
    {"headY", &GameState::headY},
    {"stepX", &GameState::stepX},
    {"stepY", &GameState::stepY},
    {"heading", &GameState::heading},
    {"lastHeading", &GameState::lastHeading},
    {"controlMode", &GameState::controlMode},
    {"mushroomGlyph", &GameState::mushroomGlyph},
    {"nextBonusRoom", &GameState::nextBonusRoom},
    {"crawlDelay", &GameState::crawlDelay},
};

}  // namespace

GameState::GameState() {
  // Reserved once so that no play step ever allocates.
  bodyColumns.reserve(kMaxBodyCells);
  bodyRows.reserve(kMaxBodyCells);
}

std::span<const NumericField> numericFields() { return kNumericFields; }

const NumericField* findNumericField(std::string_view name) {
  for (const NumericField& field : kNumericFields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

}  // namespace glix
