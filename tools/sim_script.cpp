/*
 * Turns a script's text into numbered commands and refuses bad ones before they can be executed.
 * parseScript trims each line, drops blank ones and comments, and has parseLine choose the command
 * by its first word; rules that span lines, such as a single replay, are then checked with two
 * flags. The first fault ends the reading with its line number and message. The simulator relies
 * on some of these checks without repeating them.
 */
#include "tools/sim_script.h"

#include <charconv>
#include <sstream>

#include "console/command_line/text_lines.h"
#include "game/state.h"
#include "platform/video/video_format.h"

namespace glix::sim {

namespace {

struct NamedKey {
  std::string_view name;
  KeyPress key;
};

// Looked through by exact name. kp8 and the plain 8 carry the same code and differ only in their
// KeyKind.
constexpr NamedKey kNamedKeys[] = {
    {"space", {KeyKind::character, ' '}},
    {"enter", {KeyKind::character, 13}},
    {"esc", {KeyKind::character, 27}},
    {"backspace", {KeyKind::character, 8}},
    {"tab", {KeyKind::character, 9}},
    {"up", {KeyKind::extended, scan::up}},
    {"down", {KeyKind::extended, scan::down}},
    {"left", {KeyKind::extended, scan::left}},
    {"right", {KeyKind::extended, scan::right}},
    {"kp2", {KeyKind::keypad, '2'}},
    {"kp4", {KeyKind::keypad, '4'}},
    {"kp6", {KeyKind::keypad, '6'}},
    {"kp8", {KeyKind::keypad, '8'}},
};

// A day of virtual time: the game's own loop runs through it in well under a second, while
// a longer run would keep the processor busy for minutes.
constexpr long kLongestRunMs = 86'400'000;
// Far more moves than a script waits for, and a count that cannot overflow.
constexpr long kMostTicks = 1'000'000;

// What Shift makes of the digit keys on a US keyboard.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

// Script words are split at blanks and tabs alike.
std::vector<std::string_view> words(std::string_view line) { return wordsOf(line, " \t"); }

// The text must be one number and nothing more: "12" gives 12, while "12ms" stops short of the end
// and gives nothing, as do an empty text, a leading plus sign and a value out of Number's range.
template <typename Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A carriage return is taken only from the end, where a CRLF file may leave it. The result is a
// view into the caller's text and lives no longer than that.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The line must be trimmed and not empty, so that parts[0] exists and the verb stands at position
// 0. A string in the result is the error message, to which parseScript adds the line number.
std::variant<Command, std::string> parseLine(std::string_view line) {
  const std::vector<std::string_view> parts = words(line);
  const std::string_view verb = parts[0];
  const std::size_t args = parts.size() - 1;
  auto noArguments = [&](Command command) -> std::variant<Command, std::string> {
    if (args != 0) return std::string(verb) + " takes no arguments";
    return command;
  };
  if (verb == "key") {
    if (args == 0) return std::string("key needs at least one key name");
    TypeKeys typed;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const std::optional<KeyPress> key = keyByName(parts[i]);
      if (!key) return "unknown key " + quoted(parts[i]);
      typed.keys.push_back(*key);
    }
    return typed;
  }
  if (verb == "run") {
    // A missing or extra argument leaves ms empty and so gets the same message as a bad number.
    // Fractions are allowed: `run 0.5` is half a millisecond.
    const auto ms = args == 1 ? number<double>(parts[1]) : std::nullopt;
    // Also refuses NaN and the infinities, which fail both comparisons or the second.
    if (!ms || !(*ms >= 0 && *ms <= kLongestRunMs)) {
      return "run needs a number of milliseconds from 0 to " + std::to_string(kLongestRunMs);
    }
    return RunFor{*ms};
  }
  if (verb == "ticks") {
    const auto moves = args == 1 ? number<long>(parts[1]) : std::nullopt;
    if (!moves || *moves < 0 || *moves > kMostTicks) {
      return "ticks needs a number of moves from 0 to " + std::to_string(kMostTicks);
    }
    return RunTicks{*moves};
  }
  if (verb == "until") {
    // Cut from the line, not joined from the words, so that runs of blanks inside the text are
    // kept. The verb is found at 0, so the text starts at 5, and trimming removes the blanks
    // before it.
    const std::string_view text = trimmed(line.substr(line.find("until") + 5));
    if (text.empty()) return std::string("until needs a text to wait for");
    return RunUntil{std::string(text)};
  }
  if (verb == "png") {
    // The rest of the line, so that a file name may hold spaces.
    const std::string_view path = trimmed(line.substr(line.find("png") + 3));
    if (path.empty()) return std::string("png needs a file name");
    // The system would cut the name short at a NUL and write elsewhere.
    if (path.find('\0') != std::string_view::npos) {
      return std::string("png needs a file name without NUL bytes");
    }
    return SavePicture{std::string(path)};
  }
  if (verb == "stick") {
    if (args == 1 && parts[1] == "none") return SetStick{std::nullopt};
    const auto x = args == 2 ? number<int>(parts[1]) : std::nullopt;
    const auto y = args == 2 ? number<int>(parts[2]) : std::nullopt;
    if (!x || !y || *x < 0 || *x > 255 || *y < 0 || *y > 255) {
      return std::string("stick needs two axis counts from 0 to 255, or none");
    }
    return SetStick{std::make_pair(*x, *y)};
  }
  if (verb == "set") {
    if (args != 2) return std::string("set needs a field and a value");
    // execute follows the result of findNumericField without a null test, so an unknown name has
    // to stop here.
    if (findNumericField(parts[1]) == nullptr) {
      return "unknown field " + quoted(parts[1]);
    }
    const auto value = number<float>(parts[2]);
    if (!value) return "bad value " + quoted(parts[2]);
    return SetField{std::string(parts[1]), *value};
  }
  if (verb == "video") {
    const std::string_view path = trimmed(line.substr(line.find("video") + 5));
    // startVideo dereferences what videoFormatOf returns for this path, so a name without a known
    // format must not get past this line.
    if (path.find('\0') != std::string_view::npos || !videoFormatOf(path)) {
      return "video needs a file name ending in " + std::string(kVideoExtensions);
    }
    return SaveVideo{std::string(path)};
  }
  if (verb == "replay") {
    const std::string_view path = trimmed(line.substr(line.find("replay") + 6));
    if (path.empty()) return std::string("replay needs the path of a recording");
    return ReplayFile{std::string(path), nullptr};
  }
  if (verb == "screen") return noArguments(PrintScreen{});
  if (verb == "attrs") return noArguments(PrintAttrs{});
  if (verb == "state") return noArguments(PrintState{});
  if (verb == "tones") return noArguments(PrintTones{});
  if (verb == "time") return noArguments(PrintTime{});
  return "unknown command " + quoted(verb);
}

// Once a recording gives the inputs, nothing else may: what is wrong with `command` then.
std::string refusedInReplay(bool replaying, const Command& command) {
  if (!replaying) return {};
  if (std::holds_alternative<TypeKeys>(command)) {
    return "key cannot be used after replay: the recording gives the keys";
  }
  if (std::holds_alternative<SetStick>(command)) {
    return "stick cannot be used after replay: the recording gives the joystick";
  }
  if (std::holds_alternative<ReplayFile>(command)) return "only one replay per script";
  return {};
}

}  // namespace

std::optional<KeyPress> keyByName(std::string_view name) {
  bool shift = false;
  if (name.starts_with("shift+")) {
    shift = true;
    name.remove_prefix(6);
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    // The code stays the small letter and Shift goes along as a flag: shift+q is 'q' with shift
    // true.
    return KeyPress{KeyKind::letter, static_cast<std::uint8_t>(name[0]), shift};
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    // For a digit, Shift changes the character itself and no flag is passed: shift+1 takes index 1
    // of kShiftedDigits, '!', and shift+0 takes index 0, ')'.
    const char code = shift ? kShiftedDigits[static_cast<std::size_t>(name[0] - '0')] : name[0];
    return KeyPress{KeyKind::character, static_cast<std::uint8_t>(code)};
  }
  if (shift) return std::nullopt;  // Shift goes only before a letter or a digit
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  return std::nullopt;
}

Result<std::vector<ScriptLine>, ScriptError> parseScript(std::string_view text) {
  std::vector<ScriptLine> lines;
  bool replaying = false;
  bool filming = false;
  TextLines textLines(text);
  while (const std::optional<TextLine> next = textLines.next()) {
    const int number = next->number;
    const std::string_view line = trimmed(next->text);
    // A # makes a comment only at the start of a line; further on it belongs to the command, as in
    // `until #1`.
    if (line.empty() || line.front() == '#') continue;
    auto parsed = parseLine(line);
    if (auto* message = std::get_if<std::string>(&parsed)) return ScriptError{number, *message};
    const Command& command = std::get<Command>(parsed);
    if (const std::string refused = refusedInReplay(replaying, command); !refused.empty()) {
      return ScriptError{number, refused};
    }
    if (filming && std::holds_alternative<SaveVideo>(command)) {
      return ScriptError{number, "only one video per script"};
    }
    // The flags change only after the checks, so the first video or replay passes and a second is
    // refused. Keys and stick commands before the replay line are allowed for the same reason.
    filming = filming || std::holds_alternative<SaveVideo>(command);
    replaying = replaying || std::holds_alternative<ReplayFile>(command);
    lines.push_back(ScriptLine{number, std::get<Command>(std::move(parsed))});
  }
  return lines;
}

}  // namespace glix::sim
