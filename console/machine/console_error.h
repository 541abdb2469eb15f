#pragma once

#include <cstdint>
#include <string>

namespace glix {

// The run-time error codes of the console layer.
enum class ErrorCode : std::uint8_t {
  illegalFunctionCall = 5,  // an argument outside an operation's range
  overflow = 6,             // a number that does not fit where it must go
  subscriptOutOfRange = 9,  // a table index outside the table
};

// Which console operation failed; shown as the location number of the error message.
enum class ErrorSite : std::uint16_t {
  setColor = 101,
  locate = 102,
  setWidth = 103,
  peekByte = 104,
  pokeByte = 105,
  printNumber = 106,
  setScreenMode = 107,
  playTone = 201,
  readStick = 202,
  roundToInteger = 203,
  rankNames = 301,  // the game's rank table, indexed by room
};

// Thrown by a console operation given an argument out of its range. The program loop
// catches it, shows the message on the screen and ends the program.
struct ConsoleError {
  ErrorCode code;
  ErrorSite site;
};

[[noreturn]] inline void throwError(ErrorCode code, ErrorSite site) {
  throw ConsoleError{code, site};
}

// The message the console shows for a run-time error: "Error 5  at pgm-ctr: 201 ".
std::string errorMessage(int code, int location);

}  // namespace glix
