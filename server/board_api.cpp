/*
 * Answers the board's HTTP addresses: it routes a request by path and method, reads lists and
 * games from the store, and takes in new recordings. A post passes the rate limit and the field
 * checks at once, and the rest, playing the recording and storing it, is handed back as deferred
 * work. List answers are kept as finished JSON beside the store's change count, under keptMutex_,
 * and serve until that count moves. A StoreError becomes a 503 on both the direct and the deferred
 * path.
 */
#include "server/board_api.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "server/http_server.h"
#include "server/names.h"

namespace glix::server {

namespace {

using nlohmann::json;

// An id is the first 16 hex digits of the recording's SHA-256, so isId and prove() must agree on
// this length.
constexpr std::size_t kIdLength = 16;
constexpr const char* kKeyHeader = "x-glix-key";

HttpResponse jsonResponse(int status, const json& body) {
  HttpResponse response;
  response.status = status;
  response.contentType = "application/json";
  response.body = body.dump();
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

// Drops the fraction of a second and formats in UTC, as the closing Z says: 1'500'000 gives
// 1970-01-01T00:00:01Z.
std::string isoDate(std::int64_t postedUs) {
  const std::time_t seconds = static_cast<std::time_t>(postedUs / 1'000'000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Score and room go out as whole numbers through the casts, and milliseconds become seconds: a
// lengthMs of 83500 goes out as 83.5.
json entryJson(const BoardEntry& entry) {
  const ProvenFacts& facts = entry.facts;
  return json{{"id", entry.id},
              {"name", entry.name},
              {"score", static_cast<std::int64_t>(facts.score)},
              {"room", static_cast<std::int64_t>(facts.room)},
              {"skill", facts.skill == 2 ? "difficult" : "easy"},
              {"controls", facts.joystick ? "joystick" : "keyboard"},
              {"length", static_cast<double>(facts.lengthMs) / 1000.0},
              {"ended", facts.ended},
              {"games", facts.games},
              {"date", isoDate(entry.postedUs)}};
}

// Takes lower-case hex only. What passes reaches a quoted file name in game(), and none of these
// characters can end the quotes.
bool isId(std::string_view text) {
  if (text.size() != kIdLength) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A parameter left out keeps BoardList's default, so a bare request means easy and keyboard; a
// word other than the two known ones sets error and gives no list.
std::optional<BoardList> listOf(const HttpRequest& request, std::string& error) {
  BoardList list;
  const auto skill = request.query.find("skill");
  if (skill != request.query.end()) {
    if (skill->second == "difficult") {
      list.skill = 2;
    } else if (skill->second != "easy") {
      error = "skill is easy or difficult";
      return std::nullopt;
    }
  }
  const auto controls = request.query.find("controls");
  if (controls != request.query.end()) {
    if (controls->second == "joystick") {
      list.joystick = true;
    } else if (controls->second != "keyboard") {
      error = "controls is keyboard or joystick";
      return std::nullopt;
    }
  }
  return list;
}

TimeNs steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

HttpResponse nameTaken(const std::string& name) {
  return errorResponse(
      403,
      "the name '" + name + "' belongs to someone else: post with its key, or choose another name");
}

// The operator learns what failed; the client only that the board could not answer.
HttpResponse storeFailed(const StoreError& error) {
  std::fprintf(stderr, "glix-server: %s\n", error.what());
  return errorResponse(503, "the board's database is not answering; try again later");
}

}  // namespace

// The JSON body comes first, then the query's name and the header's key fill in what it lacked. A
// plain body is moved out of the request, which must not be read for it afterwards.
PostFields readPostFields(HttpRequest& request) {
  PostFields fields;
  const std::string type = request.header("content-type");
  if (type.starts_with("application/json")) {
    // Without exceptions a malformed body parses to a discarded value, which is no object either,
    // so one check covers both.
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) {
      fields.error = "the JSON body is not an object";
      return fields;
    }
    const auto text = [&body](const char* name) -> std::optional<std::string> {
      const auto found = body.find(name);
      if (found == body.end() || !found->is_string()) return std::nullopt;
      return found->get<std::string>();
    };
    fields.name = text("name").value_or("");
    fields.key = text("key");
    fields.recording = text("recording").value_or("");
  } else {
    fields.recording = std::move(request.body);
  }
  if (fields.name.empty()) {
    if (const auto name = request.query.find("name"); name != request.query.end()) {
      fields.name = name->second;
    }
  }
  if (!fields.key) {
    if (const auto key = request.headers.find(kKeyHeader); key != request.headers.end()) {
      fields.key = key->second;
    }
  }
  if (fields.key && fields.key->empty()) fields.key.reset();
  if (std::string problem = nameProblem(fields.name); !problem.empty()) {
    fields.error = problem;
  } else if (fields.recording.empty()) {
    fields.error = "the post holds no recording";
  }
  return fields;
}

BoardApi::BoardApi(BoardStore& store, BoardSettings settings)
    : store_(store), settings_(settings), rateLimit_(settings.postsPerMinute) {}

Handled BoardApi::handle(HttpRequest& request) {
  // The path must start with kPrefix, which is cut off by length: "/api/games/ID/facts" becomes
  // "games/ID/facts". The two sixes below are the lengths of "games/" and "/facts".
  const std::string_view path = std::string_view(request.path).substr(kPrefix.size());
  const bool reads = request.method == "GET" || request.method == "HEAD";
  auto notAllowed = [](const char* allow) {
    HttpResponse response = errorResponse(405, std::string("this address takes ") + allow);
    response.headers.emplace_back("Allow", allow);
    return response;
  };
  try {
    if (path == "board") return reads ? board(request) : notAllowed("GET");
    if (path == "games") return request.method == "POST" ? post(request) : notAllowed("POST");
    if (path.starts_with("games/")) {
      std::string_view id = path.substr(6);
      const bool facts = id.ends_with("/facts");
      if (facts) id.remove_suffix(6);
      if (!isId(id)) return errorResponse(404, "there is no such game on the board");
      return reads ? game(std::string(id), facts) : notAllowed("GET");
    }
  } catch (const StoreError& error) {
    return storeFailed(error);
  }
  return errorResponse(404, "the board has no such address");
}

HttpResponse BoardApi::board(const HttpRequest& request) {
  std::string error;
  const auto list = listOf(request, error);
  if (!list) return errorResponse(400, error);
  // The count first: a post that lands between it and the list only makes the list newer
  // than the count it is kept under, never older.
  const std::int64_t changes = store_.changes();
  // Slots 0 and 1 are easy with keyboard and joystick, 2 and 3 the same for difficult.
  KeptList& kept = kept_[(list->skill == 2 ? 2 : 0) + (list->joystick ? 1 : 0)];
  HttpResponse response = jsonResponse(200, nullptr);
  {
    // Held only to compare and copy, not during the query below; two requests may then build the
    // same list at once.
    std::lock_guard lock(keptMutex_);
    if (kept.changes == changes) {
      response.body = kept.body;
      return response;
    }
  }
  json entries = json::array();
  std::int64_t place = 0;
  for (const BoardEntry& entry : store_.board(*list)) {
    json row = entryJson(entry);
    // Counted from 1 in the list's order, which is the one store_.place() counts by, so both give
    // a game the same place.
    row["place"] = ++place;
    entries.push_back(std::move(row));
  }
  response.body = json{{"skill", list->skill == 2 ? "difficult" : "easy"},
                       {"controls", list->joystick ? "joystick" : "keyboard"},
                       {"entries", std::move(entries)}}
                      .dump();
  std::lock_guard lock(keptMutex_);
  // A slow request must not put back an older list: with 8 kept, one that started at 7 leaves it
  // alone.
  if (changes >= kept.changes) kept = {changes, response.body};
  return response;
}

HttpResponse BoardApi::game(const std::string& id, bool facts) {
  const auto entry = store_.byId(id);
  if (!entry || entry->hidden) return errorResponse(404, "there is no such game on the board");
  if (facts) {
    json body = entryJson(*entry);
    body["place"] = store_.place(*entry);
    return jsonResponse(200, body);
  }
  // The store looks at the hidden flag again, so a game hidden since byId() is a 404 too.
  const auto text = store_.recording(id);
  if (!text) return errorResponse(404, "there is no such game on the board");
  HttpResponse response;
  response.contentType = "text/plain; charset=utf-8";
  response.body = *text;
  response.headers.emplace_back("Content-Disposition",
                                "inline; filename=\"glix-board-" + id + ".glixrec\"");
  // An entry never changes, except to be hidden; a day's caching costs little.
  response.headers.emplace_back("Cache-Control", "public, max-age=86400");
  return response;
}

Handled BoardApi::post(HttpRequest& request) {
  if (!rateLimit_.allow(request.peer, steadyNow())) {
    HttpResponse response =
        errorResponse(429, "too many posts from your address; this board takes " +
                               std::to_string(settings_.postsPerMinute) + " a minute");
    response.headers.emplace_back("Retry-After", "60");
    return response;
  }
  PostFields fields = readPostFields(request);
  if (!fields.error.empty()) return errorResponse(400, fields.error);
  // The work may run after handle() has returned, so it owns the fields and catches StoreError
  // itself; it also holds this, so the BoardApi must outlive it.
  return Deferred([this, fields = std::move(fields)] {
    try {
      return prove(fields.recording, fields.name, fields.key);
    } catch (const StoreError& error) {
      return storeFailed(error);
    }
  });
}

HttpResponse BoardApi::prove(const std::string& recording, const std::string& name,
                             const std::optional<std::string>& key) {
  BoardEntry entry;
  entry.digest = sha256Hex(recording);
  entry.id = entry.digest.substr(0, kIdLength);
  auto answer = [this](int status, const BoardEntry& stored, const std::string& newKey) {
    json body = entryJson(stored);
    body["place"] = store_.place(stored);
    body["duplicate"] = status == 200;
    body["watch"] = "./?replay=api/games/" + stored.id;
    if (!newKey.empty()) body["key"] = newKey;
    return jsonResponse(status, body);
  };
  // The same recording again is the entry it made, and is not played through again.
  if (const auto known = store_.byDigest(entry.digest)) {
    if (known->hidden) return errorResponse(403, "the board's operator has hidden this game");
    return answer(200, *known, "");
  }
  // A name taken by another key is refused before any work goes into the recording; the
  // post's own transaction looks again.
  const std::optional<std::string> keyDigest = key ? std::optional(sha256Hex(*key)) : std::nullopt;
  // A missing key is nullopt, which differs from any owner's digest, so an owned name is refused
  // without its key.
  if (const auto owner = store_.ownerOf(name); owner && owner != keyDigest) return nameTaken(name);
  auto verdict = verifyRecording(recording, settings_.verification);
  if (const auto* refusal = std::get_if<Refusal>(&verdict)) {
    return errorResponse(422, refusal->message);
  }
  // entry.name and postedUs stay unset: the name goes in the claim, the store sets the time, and
  // the answer uses the entry read back.
  entry.facts = std::get<ProvenFacts>(verdict);
  // Made for each post that gets this far, but sent only if the post created the name; the store
  // gets just its digest.
  const std::string newKey = newNameKey();
  NameClaim claim{name, keyDigest, sha256Hex(newKey)};
  const PostResult result = store_.post(entry, recording, claim);
  if (result.outcome == PostOutcome::nameTaken) return nameTaken(name);
  // Another text of a hidden play has its own digest and so gets past the first check.
  if (result.entry.hidden) return errorResponse(403, "the board's operator has hidden this game");
  return answer(result.outcome == PostOutcome::added ? 201 : 200, result.entry,
                result.newName ? newKey : "");
}

}  // namespace glix::server
