#pragma once

#include <cstdint>
#include <string>

namespace glix::server {

// What playing a recording through proved: its best game that reached the end screen.
struct ProvenFacts {
  float score = 0;
  float room = 0;  // 12 for home
  int skill = 1;   // 1 easy, 2 difficult
  bool joystick = false;
  std::int64_t lengthMs = 0;  // the recorded program run, from its start to its end
  std::string ended;          // how the program run ended, as the recording's end line says
  int games = 0;              // games the recording holds
  std::string playDigest;     // the game's PlayedGame::playFingerprint, in hex: one entry a play
};

// One game on the board.
struct BoardEntry {
  std::string id;
  std::string digest;
  std::string name;
  ProvenFacts facts;
  std::int64_t postedUs = 0;  // microseconds since 1970, UTC
  bool hidden = false;
};

// Which list of the board: one per skill and controls.
struct BoardList {
  int skill = 1;
  bool joystick = false;
};

}  // namespace glix::server
