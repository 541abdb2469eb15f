/*
 * Posts a recorded game to a board, or prints a board's lists; the exit status is 0, or 1 after a
 * message through fail. Both commands check the address before any call, then judge callBoard's
 * reply in one order: no answer, a wrong status, JSON of the wrong shape. What a reply's entries
 * hold reaches the terminal only through textOf and numberOf, which turn missing or odd fields
 * into harmless defaults. Posting also looks up the name's key beforehand and keeps a new one
 * afterwards.
 */
#include "app/board_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/board_client.h"
#include "app/board_keys.h"
#include "app/kept_games.h"
#include "console/recording/replay.h"

namespace glix::app {

namespace {

using nlohmann::json;

// Returns the failing exit status, so that a command can report and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "glix: %s\n", message.c_str());
  return 1;
}

// A number of the board's answer; 0 where the board sent none, or something else.
long numberOf(const json& entry, const char* field) {
  const auto found = entry.find(field);
  if (found == entry.end() || !found->is_number()) return 0;
  const double value = found->get<double>();
  // The range is tested before the cast, as converting a double that long cannot hold is
  // undefined. A fraction is dropped: 12.9 gives 12.
  return value > -1e9 && value < 1e9 ? static_cast<long>(value) : 0;
}

// A missing room reads as "room 0", by numberOf's default.
std::string roomText(const json& entry) {
  const long room = numberOf(entry, "room");
  return room == 12 ? "home" : "room " + std::to_string(room);
}

// Minutes and two-digit seconds: 125 gives "2:05". A negative length counts as 0.
std::string lengthText(const json& entry) {
  const long seconds = std::max(0L, numberOf(entry, "length"));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  return text;
}

// Characters a terminal may act on rather than show: the C0 and C1 controls and DEL start
// sequences (a UTF-8 terminal may take U+009B for CSI), and the bidirectional marks, embeddings,
// overrides and isolates could show a row's fields in another order.
bool actsOnTerminal(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x061c || code == 0x200e ||
         code == 0x200f || (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

// A text of the board's answer, as the terminal may show it: no character of it may be taken
// for a control sequence or reorder the line, whatever the board sends; each such is a '?'.
// The JSON reader has already refused a text that is not UTF-8.
std::string textOf(const json& entry, const char* field) {
  const auto found = entry.find(field);
  // A missing field, or one that is not a string, reads as empty; postToBoard relies on this to
  // see that no key was sent.
  const std::string text =
      found != entry.end() && found->is_string() ? found->get<std::string>() : "";
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the character's length in bytes, which holds only because the text is
    // valid UTF-8.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    // The mask keeps the lead byte's own bits, and each following byte adds six. For C2 9B the
    // length is 2, the mask 0x1f leaves 2, and (2 << 6) | 0x1b is 0x9b, a control, so one '?'
    // replaces both bytes.
    std::uint32_t code = length == 1 ? lead : lead & (0x7fU >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3fU);
    }
    if (actsOnTerminal(code)) {
      shown += '?';
    } else {
      shown.append(text, at, length);
    }
    at += length;
  }
  return shown;
}

// The recording's text: a kept game, or a file.
std::string recordingText(const std::string& what, const std::string& keptFolder,
                          std::string& error) {
  std::string path = what;
  // "last", "best" and digits mean kept games first; a file called 7 can still be given as ./7.
  if (namesKeptGame(what)) {
    const auto chosen = chooseKeptGame(readKeptGames(keptFolder), what);
    if (chosen && !chosen->error.empty()) {
      error = "--post " + what + ": " + chosen->error;
      return {};
    }
    if (chosen) path = chosen->path;
  }
  auto text = readRecordingText(path);
  if (const auto* wrong = std::get_if<RecordingError>(&text)) {
    error = wrong->message;
    return {};
  }
  return std::get<std::string>(std::move(text));
}

// What a board said went wrong, from its JSON; or its status.
std::string boardError(const BoardReply& reply) {
  // With exceptions off, a body that is not JSON gives a discarded value, which is no object, so
  // the status is told instead.
  const json body = json::parse(reply.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return textOf(body, "error");
  }
  return "it answered with status " + std::to_string(reply.status);
}

// Either variable may be unset; boardKeysPath takes null for that.
std::string keysPath() {
  return boardKeysPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace

// The address and the recording are checked before the network is touched, so a mistake in either
// posts nothing.
int postToBoard(const std::string& what, const std::string& board, const std::string& name,
                const std::string& keptFolder) {
  const BoardAddress address = parseBoardAddress(board);
  if (!address.error.empty()) return fail("--board: " + address.error);
  std::string error;
  const std::string text = recordingText(what, keptFolder, error);
  if (!error.empty()) return fail(error);
  std::vector<std::string> headers{"Content-Type: text/plain; charset=utf-8"};
  const std::string keys = keysPath();
  // Looked up by the trimmed base, the same text keepBoardKey stores below, so a trailing slash in
  // --board makes no difference. Without a kept key the game is posted with no key header.
  if (const auto key = findBoardKey(keys, address.base, name)) {
    headers.push_back("X-Glix-Key: " + *key);
  }
  const BoardReply reply =
      callBoard("POST", address.base + "/api/games?name=" + urlEncoded(name), text, headers);
  if (!reply.error.empty())
    return fail("cannot reach the board at " + address.base + ": " + reply.error);
  // Both count as success: 201 is printed as a new post, 200 as a game the board had already.
  if (reply.status != 200 && reply.status != 201) {
    return fail("the board refused the game: " + boardError(reply));
  }
  const json entry = json::parse(reply.body, nullptr, false);
  if (!entry.is_object()) return fail("the board's answer is not JSON");
  std::printf("%s: %s, %ld points, %s, %s by the %s: place %ld.\n",
              reply.status == 201 ? "Posted" : "Already on the board",
              textOf(entry, "name").c_str(), numberOf(entry, "score"), roomText(entry).c_str(),
              textOf(entry, "skill").c_str(), textOf(entry, "controls").c_str(),
              numberOf(entry, "place"));
  std::printf("Watch it at %s/?replay=api/games/%s\n", address.base.c_str(),
              textOf(entry, "id").c_str());
  // The game is on the board by now, so failing to keep the key does not change the exit status.
  // The key is printed instead, or the user would have no copy of it.
  if (const std::string key = textOf(entry, "key"); !key.empty()) {
    if (const std::string problem = keepBoardKey(keys, address.base, name, key); !problem.empty()) {
      std::fprintf(stderr, "glix: the name's key could not be kept (%s); it is %s\n",
                   problem.c_str(), key.c_str());
    } else {
      std::printf("The name %s is yours on this board; its key is kept in %s.\n", name.c_str(),
                  keys.c_str());
    }
  }
  return 0;
}

int showBoard(const std::string& board) {
  const BoardAddress address = parseBoardAddress(board);
  if (!address.error.empty()) return fail("--board: " + address.error);
  // One call is made for each pair, and the lists are printed in this order.
  static constexpr const char* kLists[][2] = {{"easy", "keyboard"},
                                              {"easy", "joystick"},
                                              {"difficult", "keyboard"},
                                              {"difficult", "joystick"}};
  // The first failure ends the command; lists printed before it stay on the screen.
  for (const auto& [skill, controls] : kLists) {
    const BoardReply reply = callBoard(
        "GET", address.base + "/api/board?skill=" + skill + "&controls=" + controls, "", {});
    if (!reply.error.empty())
      return fail("cannot reach the board at " + address.base + ": " + reply.error);
    if (reply.status != 200) return fail("the board did not list its games: " + boardError(reply));
    const json list = json::parse(reply.body, nullptr, false);
    if (!list.is_object() || !list.contains("entries") || !list["entries"].is_array()) {
      return fail("the board's answer is not its list");
    }
    std::string title = std::string(skill) + ", by the " + controls;
    // Makes "easy" into "Easy"; it needs a first letter from a to z.
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    std::printf("%s\n", title.c_str());
    if (list["entries"].empty()) std::printf("  no games yet\n");
    for (const json& entry : list["entries"]) {
      // One odd entry is passed over and the rest of the list still shows.
      if (!entry.is_object()) continue;
      // The widths are minimums counted in bytes, so a longer name pushes its row to the right;
      // the date is cut to its first ten bytes.
      std::printf("  %3ld  %-16s %6ld  %-7s %6s  %.10s\n", numberOf(entry, "place"),
                  textOf(entry, "name").c_str(), numberOf(entry, "score"), roomText(entry).c_str(),
                  lengthText(entry).c_str(), textOf(entry, "date").c_str());
    }
  }
  std::printf(
      "Watch a game at %s/ (its Board), or with glix --replay after saving it from\n"
      "%s/api/games/ID\n",
      address.base.c_str(), address.base.c_str());
  return 0;
}

}  // namespace glix::app
