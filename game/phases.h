#pragma once

namespace glix {

// The hand-overs of the game: every operation that does not return ends by naming the
// operation that comes next, and one loop (runProgram) runs them, so nothing nests however
// many rooms and games follow each other. Each operation is declared by its own module.
enum class Phase {
  startProgram,    // keyboard locks, screen set-up, rank names; then newGame
  newGame,         // title, skill and controls, starting values; then beginRoom
  enterRoom,       // status rows, then the room's layout, its frame or the finale
  drawRoomLayout,  // the inner walls of rooms 2 to 11; then beginRoom
  beginRoom,       // the frame, exits or first mushroom, the bar; then moveWorm
  moveWorm,        // the second half of a tick, alone: the first move of a room
  playTick,        // a full tick: key, wait, steer, move, look
  eatMushroom,     // the head met a mushroom
  leaveRoom,       // the head met an open exit: dissolve, scroll away, then advanceRoom
  advanceRoom,     // the next room, a bonus life when due, or the finale after room 11
  loseLife,        // the head met a wall or the body
  finale,          // the way home after room 11; then gameOver
  gameOver,        // best score, end screens; then chooseReplay
  chooseReplay,    // "Q" ends the program, the space bar starts newGame
  ended,
};

}  // namespace glix
