#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/command_line/result.h"
#include "console/machine/input.h"
#include "console/recording/replay.h"

namespace glix::sim {

// A script names a few thousand moments at most; a file far larger is no script.
inline constexpr FileRules kScriptFileRules{8 * 1024 * 1024, "far more than any script needs"};

// One command of a simulator script.
struct TypeKeys {
  std::vector<KeyPress> keys;
};
struct RunFor {
  double milliseconds;
};
struct RunTicks {
  long moves;
};
struct RunUntil {
  std::string text;
};
struct SetStick {
  std::optional<std::pair<int, int>> axes;
};
struct SetField {
  std::string field;
  float value;
};
struct PrintScreen {};
struct PrintAttrs {};
struct PrintState {};
struct PrintTones {};
struct PrintTime {};
struct SavePicture {
  std::string path;
};
// From here on what the game shows and sounds goes into a video file, until the script ends.
struct SaveVideo {
  std::string path;
};
// From here on the game's inputs come from a recording; loadRecordings reads it.
struct ReplayFile {
  std::string path;
  std::shared_ptr<const Recording> recording;
};

using Command =
    std::variant<TypeKeys, RunFor, RunTicks, RunUntil, SetStick, SetField, PrintScreen, PrintAttrs,
                 PrintState, PrintTones, PrintTime, SavePicture, ReplayFile, SaveVideo>;

struct ScriptLine {
  int number;
  Command command;
};

// A script that could not be read: which line and why.
struct ScriptError {
  int line;
  std::string message;
};

// Reads a whole script; comments and blank lines are dropped.
Result<std::vector<ScriptLine>, ScriptError> parseScript(std::string_view text);

// The keystroke of a key name such as "q", "shift+q", "kp8" or "enter".
std::optional<KeyPress> keyByName(std::string_view name);

}  // namespace glix::sim
