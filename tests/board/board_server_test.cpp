#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "board_databases.h"
#include "board_recordings.h"
#include "http_call.h"
#include "runs/game_summary.h"
#include "server_process.h"

namespace glix::board_testing {
namespace {

using nlohmann::json;

// Each kind once a process: the players' games do not change.
const std::string& recording(const std::string& kind) {
  static std::map<std::string, std::string> made;
  auto& text = made[kind];
  if (text.empty()) text = boardRecording(kind);
  return text;
}

class BoardServer : public ::testing::TestWithParam<StoreKind> {
 protected:
  BoardServer() : database(GetParam()) {}

  std::unique_ptr<ServerProcess> start(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"--database", database.location()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    auto server = std::make_unique<ServerProcess>(arguments);
    EXPECT_TRUE(server->running()) << "glix-server did not start";
    return server;
  }

  static HttpAnswer post(const ServerProcess& server, const std::string& name,
                         const std::string& body, const std::vector<std::string>& headers = {}) {
    return httpCall("POST", server.url("/api/games?name=" + name), body, headers);
  }

  static json board(const ServerProcess& server, const std::string& query = "") {
    return httpCall("GET", server.url("/api/board" + query)).json();
  }

  static std::vector<std::string> names(const json& list) {
    std::vector<std::string> found;
    for (const json& entry : list["entries"]) found.push_back(entry["name"]);
    return found;
  }

  TestDatabase database;
};

TEST_P(BoardServer, PostsAreProvenRankedAndKeptAcrossARestart) {
  auto server = start();
  const HttpAnswer whole = post(*server, "Ann", recording("whole"));
  ASSERT_EQ(whole.status, 201) << whole.body;
  const json facts = whole.json();
  EXPECT_EQ(facts["score"], 7810);
  EXPECT_EQ(facts["room"], 12);
  EXPECT_EQ(facts["skill"], "easy");
  EXPECT_EQ(facts["controls"], "keyboard");
  EXPECT_EQ(facts["ended"], "quit");
  EXPECT_EQ(facts["place"], 1);
  EXPECT_EQ(facts["duplicate"], false);
  EXPECT_EQ(facts["key"].get<std::string>().size(), 32u);
  EXPECT_EQ(facts["watch"], "./?replay=api/games/" + facts["id"].get<std::string>());

  // Two games scoring alike: the earlier post first. A recording of two games ranks its best.
  ASSERT_EQ(post(*server, "Bob", recording("lost")).json()["place"], 2);
  const json twice = post(*server, "Cy", recording("twice")).json();
  EXPECT_EQ(twice["games"], 2);
  EXPECT_EQ(twice["place"], 3);
  EXPECT_EQ(names(board(*server)), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(names(board(*server, "?skill=difficult")), std::vector<std::string>{});
  EXPECT_EQ(names(board(*server, "?skill=easy&controls=joystick")), std::vector<std::string>{});

  const std::string id = facts["id"];
  EXPECT_EQ(httpCall("GET", server->url("/api/games/" + id)).body, recording("whole"));
  EXPECT_EQ(httpCall("GET", server->url("/api/games/" + id + "/facts")).json()["score"], 7810);

  // Everything acknowledged is still there after a restart, and the key still holds.
  ASSERT_EQ(server->stop(), 0);
  server = start();
  EXPECT_EQ(names(board(*server)), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(httpCall("GET", server->url("/api/games/" + id)).body, recording("whole"));
  const json board = this->board(*server);
  EXPECT_EQ(board["entries"][0]["length"], facts["length"]);
  EXPECT_EQ(post(*server, "ann", recording("slow")).status, 403);  // names fold case
}

TEST_P(BoardServer, TheSameRecordingIsOneEntryAndANameBelongsToItsKey) {
  auto server = start();
  const json first = post(*server, "Ann", recording("lost")).json();
  const HttpAnswer again = post(*server, "Ann", recording("lost"));
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.json()["id"], first["id"]);
  EXPECT_EQ(again.json()["duplicate"], true);
  // Under another name too: the entry keeps the name it was first posted under.
  EXPECT_EQ(post(*server, "Eve", recording("lost")).json()["name"], "Ann");
  EXPECT_EQ(board(*server)["entries"].size(), 1u);

  const std::string key = first["key"];
  EXPECT_EQ(post(*server, "Ann", recording("twice")).status, 403);
  EXPECT_EQ(post(*server, "Ann", recording("twice"), {"X-Glix-Key: wrong"}).status, 403);
  const HttpAnswer withKey = post(*server, "Ann", recording("twice"), {"X-Glix-Key: " + key});
  EXPECT_EQ(withKey.status, 201) << withKey.body;
  EXPECT_FALSE(withKey.json().contains("key"));
  // A JSON body carries the same fields.
  const json body{{"name", "Ann"}, {"key", key}, {"recording", recording("whole")}};
  const HttpAnswer asJson =
      httpCall("POST", server->url("/api/games"), body.dump(), {"Content-Type: application/json"});
  EXPECT_EQ(asJson.status, 201) << asJson.body;
  EXPECT_EQ(names(board(*server)), (std::vector<std::string>{"Ann", "Ann", "Ann"}));
}

// The text with the first `from` replaced by `to`; the test fails where there is none.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string everyLineEnd(std::string text, const std::string& end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

// A copy of someone's game posted as one's own, its text changed in ways that change nothing
// the game did, is the entry the game already is; a post that added nothing takes no name.
TEST_P(BoardServer, AGameCopiedWithItsTextChangedIsTheEntryItAlreadyIs) {
  auto server = start({"--posts-per-minute", "100"});
  const std::string lost = recording("lost");
  const json first = post(*server, "Ann", lost).json();
  const std::size_t quit = lost.find("key 81 +");
  ASSERT_NE(quit, std::string::npos);
  const std::string quitLine = lost.substr(quit, lost.find('\n', quit) + 1 - quit);
  const std::pair<const char*, std::string> copies[] = {
      {"lines ended by CR LF", everyLineEnd(lost, "\r\n")},
      {"a note", edited(lost, "wait-count-us 1000\n", "wait-count-us 1000\n# mine now\n")},
      {"leading zeros", edited(lost, quitLine, "key 81 +000" + quitLine.substr(8))},
      {"a run split in two", edited(lost, "empty 26 +2691\n", "empty 20 +0\nempty 6 +2691\n")},
      {"Q pressed later", edited(lost, quitLine, "key 81 +900\n")},
      {"more reads at the end screen", edited(lost, quitLine, "empty 5 +100\n" + quitLine)},
      {"ended by a signal after the end screen",
       lost.substr(0, lost.find("end quit")) + "end signal 15 +100\n"},
  };
  for (const auto& [what, text] : copies) {
    SCOPED_TRACE(what);
    ASSERT_NE(text, lost);
    const HttpAnswer copy = post(*server, "Eve", text);
    EXPECT_EQ(copy.status, 200) << copy.body;
    EXPECT_EQ(copy.json()["id"], first["id"]);
    EXPECT_EQ(copy.json()["name"], "Ann");
    EXPECT_FALSE(copy.json().contains("key"));
  }
  EXPECT_EQ(names(board(*server)), std::vector<std::string>{"Ann"});
  // A game of Eve's own is a new entry, and the name is still free for her.
  const HttpAnswer own = post(*server, "Eve", recording("twice"));
  EXPECT_EQ(own.status, 201) << own.body;
  EXPECT_TRUE(own.json().contains("key"));
}

// A board that an older server filled, before plays were told apart: each game is given its
// play as the server starts, and a copy posted then is named for the operator to hide.
TEST_P(BoardServer, GamesOfAnOlderBoardAreToldApartByTheirPlay) {
  auto server = start();
  const std::string lost = recording("lost");
  const std::string ann = post(*server, "Ann", lost).json()["id"];
  database.execute("UPDATE games SET play_digest = NULL");
  const std::string eve = post(*server, "Eve", everyLineEnd(lost, "\r\n")).json()["id"];
  ASSERT_NE(eve, ann);
  ASSERT_EQ(server->stop(), 0);
  database.execute("UPDATE games SET play_digest = NULL");

  std::string notes;
  server = start();
  EXPECT_EQ(names(board(*server)), (std::vector<std::string>{"Ann", "Eve"}));
  const HttpAnswer again =
      post(*server, "Cy", edited(lost, "wait-count-us 1000\n", "wait-count-us 1000\n# mine\n"));
  EXPECT_EQ(again.json()["id"], ann);
  EXPECT_EQ(runServerCommand({"--database", database.location(), "--hide", eve}, &notes), 0);
  EXPECT_NE(notes.find("game " + eve + " is the same play as game " + ann), std::string::npos)
      << notes;
}

// Every refusal: its status, a JSON error saying why, and nothing stored.
TEST_P(BoardServer, RefusalsAreJsonWithTheirStatusAndStoreNothing) {
  auto server = start({"--largest-post", "65536", "--posts-per-minute", "100"});
  std::string edited = recording("whole");
  edited.replace(edited.find("wait-count-us 1000"), 18, "wait-count-us 1000\nbogus 1");
  struct Case {
    const char* what;
    std::string method, path, body;
    long status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"cut mid-game", "POST", "/api/games?name=Ann", recording("cut"), 422, "end screen"},
      {"slower pace", "POST", "/api/games?name=Ann", recording("slow"), 422, "standard pace"},
      {"a line the reader refuses", "POST", "/api/games?name=Ann", edited, 422, "line 3"},
      {"not a recording", "POST", "/api/games?name=Ann", "hello\n", 422, "line 1"},
      {"binary bytes", "POST", "/api/games?name=Ann", std::string("glix\0\xff", 6), 422, "text"},
      {"no recording", "POST", "/api/games?name=Ann", "", 400, "no recording"},
      {"no name", "POST", "/api/games", recording("lost"), 400, "a name is needed"},
      {"name too long", "POST", "/api/games?name=seventeen-chars-x", recording("lost"), 400,
       "at most 16"},
      {"name with a slash", "POST", "/api/games?name=a%2Fb", recording("lost"), 400, "only"},
      {"name beginning with a blank", "POST", "/api/games?name=%20Ann", recording("lost"), 400,
       "blank"},
      {"too large", "POST", "/api/games?name=Ann", std::string(70000, '#'), 413, "larger"},
      {"no such list", "GET", "/api/board?skill=hard", "", 400, "easy or difficult"},
      {"no such game", "GET", "/api/games/0123456789abcdef", "", 404, "no such game"},
      {"no such address", "GET", "/api/nothing", "", 404, "no such address"},
      {"wrong method", "DELETE", "/api/games", "", 405, "POST"},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = httpCall(c.method, server->url(c.path), c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    const json error = answer.json();
    ASSERT_TRUE(error.is_object() && error["error"].is_string()) << c.what << ": " << answer.body;
    EXPECT_NE(error["error"].get<std::string>().find(c.says), std::string::npos)
        << c.what << ": " << answer.body;
    EXPECT_EQ(answer.header("Content-Type"), "application/json") << c.what;
  }
  EXPECT_EQ(board(*server)["entries"].size(), 0u);
  // The name was not taken by any of those posts.
  EXPECT_EQ(post(*server, "Ann", recording("lost")).status, 201);
}

// A recording changed by hand is refused, or scores what its inputs score when played: the
// server's verdict is the game's own, as the kept games read it.
TEST_P(BoardServer, AHandEditedRecordingIsRefusedOrScoresItsInputs) {
  auto server = start({"--posts-per-minute", "100"});
  const std::string& whole = recording("whole");
  std::vector<std::string> edits;
  const auto lineAt = [&whole](std::size_t n) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) at = whole.find('\n', at) + 1;
    return at;
  };
  for (const std::size_t line : {6u, 20u, 60u, 120u}) {
    std::string dropped = whole;
    const std::size_t at = lineAt(line);
    dropped.erase(at, whole.find('\n', at) + 1 - at);
    edits.push_back(dropped);
    std::string turned = whole;
    const std::size_t scan = turned.find("key 0 77", at);
    if (scan != std::string::npos) turned.replace(scan, 8, "key 0 80");
    edits.push_back(turned);
  }
  // Input the game never reads; and the end line gone, which leaves a game that ended.
  std::string unread = whole;
  unread.insert(unread.rfind("end quit"), "stick 1 2 3 4 5\n");
  edits.push_back(unread);
  edits.push_back(whole.substr(0, whole.rfind("end quit")));
  int refused = 0;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const auto parsed = parseRecording(edits[i]);
    std::optional<PlayedRun> run;
    if (const auto* good = std::get_if<Recording>(&parsed)) run = playRecordedGames(*good);
    const bool finished = run && !run->error && !run->games.empty() && run->games[0].finished;
    const HttpAnswer answer = post(*server, "Edit" + std::to_string(i), edits[i]);
    if (!finished) {
      ++refused;
      EXPECT_EQ(answer.status, 422) << "edit " << i << ": " << answer.body;
    } else {
      EXPECT_EQ(answer.status, 201) << "edit " << i << ": " << answer.body;
      EXPECT_EQ(answer.json()["score"], run->games[0].score) << "edit " << i;
    }
  }
  EXPECT_GT(refused, 0) << "no edit was refused: the edits test nothing";
}

TEST_P(BoardServer, AnOperatorHidesAnEntryAndShowsItAgain) {
  auto server = start();
  const std::string id = post(*server, "Ann", recording("lost")).json()["id"];
  std::string said;
  EXPECT_EQ(runServerCommand({"--database", database.location(), "--hide", id}, &said), 0);
  EXPECT_NE(said.find("hidden"), std::string::npos);
  EXPECT_EQ(board(*server)["entries"].size(), 0u);
  EXPECT_EQ(httpCall("GET", server->url("/api/games/" + id)).status, 404);
  EXPECT_EQ(post(*server, "Ann", recording("lost")).status, 403);
  EXPECT_EQ(runServerCommand({"--database", database.location(), "--hide", "0123456789abcdef"}), 1);
  EXPECT_EQ(runServerCommand({"--database", database.location(), "--show", id}), 0);
  EXPECT_EQ(board(*server)["entries"].size(), 1u);
}

TEST_P(BoardServer, TwoServersOnOneDatabaseSeeEachOthersPosts) {
  auto first = start();
  auto second = start();
  const json posted = post(*first, "Ann", recording("lost")).json();
  EXPECT_EQ(names(board(*second)), std::vector<std::string>{"Ann"});
  // The name's key made on one server holds on the other.
  EXPECT_EQ(post(*second, "Ann", recording("twice")).status, 403);
  EXPECT_EQ(
      post(*second, "Ann", recording("twice"), {"X-Glix-Key: " + posted["key"].get<std::string>()})
          .status,
      201);
  EXPECT_EQ(names(board(*first)), (std::vector<std::string>{"Ann", "Ann"}));
}

TEST_P(BoardServer, PostsFromOneAddressAreLimitedPerMinute) {
  auto server = start({"--posts-per-minute", "2"});
  EXPECT_EQ(post(*server, "Ann", recording("lost")).status, 201);
  EXPECT_EQ(post(*server, "Bob", recording("twice")).status, 201);
  const HttpAnswer third = post(*server, "Cy", recording("whole"));
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.header("Retry-After"), "60");
  EXPECT_EQ(board(*server)["entries"].size(), 2u);
}

// A raw connection to the server, for clients that no library would make.
struct RawClient {
  explicit RawClient(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { ::close(fd); }
  void send(const std::string& text) const {
    (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  }
  // What comes within `ms`, until the server closes the connection.
  std::string receive(int ms) const {
    std::string text;
    pollfd watch{fd, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (::poll(&watch, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  int fd;
  bool connected;
};

TEST_P(BoardServer, SlowAndOversizedClientsAreCutOffWhileOthersAreServed) {
  auto server = start({"--timeout", "1", "--request-time", "2", "--largest-post", "65536"});
  const std::string headers = "POST /api/games?name=Slow HTTP/1.1\r\nHost: x\r\nContent-Length: ";
  // Refused by its Content-Length, before a byte of the body is sent.
  RawClient large(server->port());
  large.send(headers + "100000000\r\n\r\n");
  const std::string refused = large.receive(3000);
  EXPECT_NE(refused.find("413"), std::string::npos) << refused;
  EXPECT_NE(refused.find("{\"error\""), std::string::npos) << refused;
  // A body that stops half-way is closed once idle; one that trickles, once it took too long.
  RawClient stalled(server->port());
  stalled.send(headers + "100\r\n\r\nglix-recording 1\n");
  RawClient trickling(server->port());
  trickling.send(headers + "1000\r\n\r\n");
  const auto started = std::chrono::steady_clock::now();
  // Meanwhile the board answers others.
  EXPECT_EQ(httpCall("GET", server->url("/api/board")).status, 200);
  // The trickling one is closed once its time is up, without an answer: the body never ends.
  std::string trickled;
  for (int i = 0; i < 12; ++i) {
    trickling.send("# ");
    trickled += trickling.receive(400);
  }
  EXPECT_EQ(trickled, "");
  EXPECT_EQ(::recv(trickling.fd, nullptr, 0, MSG_DONTWAIT), 0) << "still open";
  EXPECT_EQ(stalled.receive(3000), "");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  EXPECT_EQ(board(*server)["entries"].size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardServer, ::testing::ValuesIn(storeKinds()),
                         [](const auto& store) { return storeName(store.param); });

}  // namespace
}  // namespace glix::board_testing
