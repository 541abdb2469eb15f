/*
 * Drives a program run as a chain of phases: each operation works on the shared Game and returns
 * the Phase to run next, and the loop in runProgram feeds it to runPhase until ended comes back.
 * Start-up runs once; after newGame, rooms follow each other through enterRoom and advanceRoom
 * until the finale or the last life leads to gameOver and chooseReplay. Whatever one phase leaves
 * for the next lives in game.state or on the screen.
 */
#include "game/flow.h"

#include "console/machine/conversions.h"
#include "game/controls.h"
#include "game/eating.h"
#include "game/end_screens.h"
#include "game/leave_room.h"
#include "game/lose_life.h"
#include "game/play_tick.h"
#include "game/rank_names.h"
#include "game/rooms.h"
#include "game/status.h"
#include "game/title.h"

namespace glix {

namespace {

constexpr float kLockFlagsAtStart = 80;  // Caps Lock and Scroll Lock on, Num Lock off
constexpr std::uint16_t kLowMemory = 0;
constexpr std::uint16_t kColourTextBuffer = 47104;  // hexadecimal B800
constexpr float kLockFlagsAddress = 1047;
constexpr float kLastRoom = 11;
constexpr float kLastBodyColor = 15;

}  // namespace

Phase startProgram(Game& game) {
  TextScreen& screen = game.screen();
  screen.selectSegment(kLowMemory);
  // The address counts from the segment selected above. The poke replaces the whole flag byte: 80
  // is 64 for Caps Lock plus 16 for Scroll Lock, and the other bits are cleared.
  screen.pokeByte(kLockFlagsAddress, static_cast<int>(kLockFlagsAtStart));
  screen.setScreenMode(0, 1);
  screen.setWidth(40);
  screen.hideKeyLine();
  // Must come after the poke and stay selected: the drawing code pokes cell addresses without
  // choosing a segment itself.
  screen.selectSegment(kColourTextBuffer);
  game.state.crawlDelay = 100;
  fillRankNames(game);
  return Phase::newGame;
}

Phase newGame(Game& game) {
  GameState& state = game.state;
  showTitle(game);
  state.mushroomGlyph = kNewGameMushroomGlyph;
  state.stepDelay = kNewGameStepDelay;
  state.lives = kNewGameLives;
  // The best score is not reset here, so it carries over from game to game.
  state.score = 0;
  state.room = kFirstRoom;
  chooseControls(game);
  state.mushroomsLeft = kMushroomsPerRoom;
  state.targetLength = kRoomTargetLength;
  state.nextBonusRoom = kFirstBonusRoom;
  state.bodyColor = kFirstBodyColor;
  game.screen().clearScreen();
  drawStatus(game);
  // Room 1 has no inner walls: the frame comes at once, and it draws the colour bar.
  return Phase::beginRoom;
}

Phase enterRoom(Game& game) {
  drawStatus(game);
  const int room = roundToInteger(game.state.room);
  if (room == 1) return Phase::beginRoom;
  if (room >= 2 && room <= static_cast<int>(kLastRoom)) return Phase::drawRoomLayout;
  if (room == static_cast<int>(kHomeRoom)) return Phase::finale;
  // No room of the game lies outside 1 to 12; any other value gets a plain frame.
  game.screen().clearScreen();
  drawStatus(game);
  return Phase::beginRoom;
}

Phase advanceRoom(Game& game) {
  GameState& state = game.state;
  state.room += 1;
  state.targetLength = kRoomTargetLength;
  // Leaves before the colour change, the bonus life and the clear, so the way home gets none of
  // them from here.
  if (state.room == kHomeRoom) return Phase::finale;
  state.bodyColor += 1;
  // Counting from 9 in room 1, room 7 gets 15; room 8 would get 16 and starts again at 9.
  if (state.bodyColor > kLastBodyColor) state.bodyColor = kFirstBodyColor;
  // The test is strict: with the starting value 2, the first bonus life comes in room 3.
  if (state.room > state.nextBonusRoom) awardBonusLife(game);
  game.screen().clearScreen();
  drawBottomBar(game);
  return Phase::enterRoom;
}

Phase gameOver(Game& game) {
  GameState& state = game.state;
  game.screen().clearScreen();
  // A score equal to the best one is not a new best.
  if (state.highScore < state.score) {
    state.highScore = state.score;
    showNewHighScore(game);
    game.screen().clearScreen();
  }
  showGameOverScreen(game);
  return Phase::chooseReplay;
}

Phase chooseReplay(Game& game) {
  for (;;) {
    // A read is compared whole: the two bytes of an extended key never match.
    const KeyString key = game.console.readKey();
    // Only the capital matches; Caps Lock, switched on at start-up, lets the plain key give it.
    if (key.is('Q')) {
      game.screen().setWidth(80);
      game.console.endProgram();
      return Phase::ended;
    }
    if (key.is(' ')) return Phase::newGame;
  }
}

Phase runPhase(Game& game, Phase phase) {
  switch (phase) {
    case Phase::startProgram: return startProgram(game);
    case Phase::newGame: return newGame(game);
    case Phase::enterRoom: return enterRoom(game);
    case Phase::drawRoomLayout: return drawRoomLayout(game);
    case Phase::beginRoom: return beginRoom(game);
    case Phase::moveWorm: return moveWorm(game);
    case Phase::playTick: return playTick(game);
    case Phase::eatMushroom: return eatMushroom(game);
    case Phase::leaveRoom: return leaveRoom(game);
    case Phase::advanceRoom: return advanceRoom(game);
    case Phase::loseLife: return loseLife(game);
    case Phase::finale: return finale(game);
    case Phase::gameOver: return gameOver(game);
    case Phase::chooseReplay: return chooseReplay(game);
    case Phase::ended: return Phase::ended;
  }
  return Phase::ended;
}

ProgramOutcome runProgram(Game& game, PhaseWatch* watch) {
  Phase phase = Phase::startProgram;
  try {
    while (phase != Phase::ended) {
      const Phase ran = phase;
      if (watch != nullptr) watch->phaseStarting(ran);
      phase = runPhase(game, ran);
      // Not reached when the phase throws, so a watch can see a start without its end.
      if (watch != nullptr) watch->phaseRan(ran);
    }
    return {};
  } catch (const ConsoleError& error) {
    const int code = static_cast<int>(error.code);
    const int location = static_cast<int>(error.site);
    game.console.failWith(code, location);
    return ProgramOutcome{true, code, location};
  }
}

}  // namespace glix
