#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "console/host_loop/headless_host.h"
#include "game/game.h"

namespace glix::sim {

// A player that never stops: whenever the game finds the key buffer empty it types the next
// key of a cycle (a skill, keyboard control, steering keys, the space bar), so games follow
// each other without end on the virtual clock. It also notes the stack depth of every move.
class AutoPlayer final : public HeadlessHost, public GameObserver {
 public:
  void pollInput() override {
    HeadlessHost::pollInput();
    if (keyboard() != nullptr && !keyboard()->hasKey()) {
      static constexpr KeyPress kCycle[] = {
          {KeyKind::character, '2'},        {KeyKind::letter, 'k'},
          {KeyKind::extended, scan::right}, {KeyKind::character, ' '},
          {KeyKind::extended, scan::down},  {KeyKind::character, '1'}};
      keyboard()->press(kCycle[next_++ % std::size(kCycle)]);
    }
  }

  void wormMoving() override {
    ++moves;
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowestFrame = std::min(lowestFrame, frame);
    highestFrame = std::max(highestFrame, frame);
  }

  long moves = 0;
  std::uintptr_t lowestFrame = UINTPTR_MAX;
  std::uintptr_t highestFrame = 0;

 private:
  std::size_t next_ = 0;
};

}  // namespace glix::sim
