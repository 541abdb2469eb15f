/*
 * Turns glix-server's command line into a ServerOptions by way of one table, from which the help
 * is built too. A row's function stores its value in the options and returns an empty text, or
 * says what is wrong with the value. Some of them write their field even when they refuse, so the
 * options are fit for use only after an empty answer. The default database path is worked out
 * apart from the table, from two values the caller passes in.
 */
#include "server/server_options.h"

#include "console/command_line/number_option.h"
#include "console/command_line/option_table.h"

namespace glix::server {

namespace {

using Row = OptionRow<ServerOptions>;

// Every number through the one rule of the command lines.
template <typename Number>
std::string readNumber(std::string_view value, std::int64_t lowest, std::int64_t highest,
                       Number& into) {
  const auto number = parseWholeNumber(value, {lowest, highest});
  if (!number) {
    return "needs a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
  }
  // The type comes from the field, so a row's range must fit it: 65535 is the most a 16-bit port
  // holds, and 65536 would turn into 0. A refused value never gets here and leaves the field as it
  // was.
  into = static_cast<Number>(*number);
  return {};
}

// A text that must not be empty; `refusal` says what it needs.
std::string readText(std::string_view value, const char* refusal, std::string& into) {
  // Stored before it is judged: an empty value is refused, yet has already replaced the default.
  into = std::string(value);
  return value.empty() ? std::string(refusal) : std::string();
}

// A row gives the option, the name of its value (empty for a plain switch), its help, its function
// and, for --help, a short form. The defaults quoted in the help are only words; the fields'
// initial values are what counts, so the two must be changed together.
constexpr Row kOptions[] = {
    {"--help", "", "show this help and exit",
     [](ServerOptions& o, std::string_view) {
       o.help = true;
       return std::string();
     },
     "-h"},
    {"--version", "", "show the version and exit",
     [](ServerOptions& o, std::string_view) {
       o.version = true;
       return std::string();
     }},
    {"--port", "N", "listen at port N (default 8000; 0 picks a free one)",
     [](ServerOptions& o, std::string_view v) { return readNumber(v, 0, 65535, o.port); }},
    {"--address", "ADDRESS",
     "listen at this IPv4 or IPv6 address (default 127.0.0.1, this machine alone)",
     [](ServerOptions& o, std::string_view v) {
       return readText(v, "needs an address", o.address);
     }},
    {"--site", "DIR", "serve the page's site folder (what scripts/web --build writes)",
     [](ServerOptions& o, std::string_view v) { return readText(v, "needs a folder", o.site); }},
    {"--database", "FILE|URL",
     "keep the board in this SQLite file, or in PostgreSQL at a postgresql:// URL",
     [](ServerOptions& o, std::string_view v) {
       return readText(v, "needs a file or a URL", o.database);
     }},
    {"--posts-per-minute", "N", "take at most N posts a minute from one address (default 10)",
     [](ServerOptions& o, std::string_view v) {
       return readNumber(v, 1, 1'000'000, o.board.postsPerMinute);
     }},
    {"--longest-game", "MINUTES",
     "refuse, before playing it, a recording longer than this (default 120)",
     [](ServerOptions& o, std::string_view v) {
       // Read into a variable of its own because the field counts nanoseconds: 120 minutes become
       // 7,200,000,000,000. A refused value leaves 0 minutes here, so the limit becomes 0 while
       // the problem is returned.
       std::int64_t minutes = 0;
       std::string problem = readNumber(v, 1, 24 * 60, minutes);
       o.board.verification.longestRunNs = minutes * 60'000'000'000;
       return problem;
     }},
    {"--largest-post", "BYTES", "refuse a request body larger than this (default 1048576)",
     [](ServerOptions& o, std::string_view v) {
       return readNumber(v, 1024, 8 * 1024 * 1024, o.limits.largestBody);
     }},
    {"--workers", "N", "prove recordings on N threads (default and at most: one a core)",
     [](ServerOptions& o, std::string_view v) { return readNumber(v, 1, 4096, o.workers); }},
    {"--threads", "N", "serve connections on N threads (default 2)",
     [](ServerOptions& o, std::string_view v) { return readNumber(v, 1, 256, o.limits.threads); }},
    {"--connections", "N", "hold at most N connections at once (default 512)",
     [](ServerOptions& o, std::string_view v) {
       return readNumber(v, 1, 100'000, o.limits.connections);
     }},
    {"--timeout", "SECONDS", "close a connection idle this long (default 10)",
     [](ServerOptions& o, std::string_view v) {
       return readNumber(v, 1, 3600, o.limits.idleSeconds);
     }},
    {"--request-time", "SECONDS", "close a connection whose request body takes longer (default 30)",
     [](ServerOptions& o, std::string_view v) {
       return readNumber(v, 1, 3600, o.limits.requestSeconds);
     }},
    {"--hide", "ID", "hide the game ID from the board, then exit",
     [](ServerOptions& o, std::string_view v) {
       o.hide = std::string(v);
       return std::string();
     }},
    {"--show", "ID", "show the hidden game ID on the board again, then exit",
     [](ServerOptions& o, std::string_view v) {
       o.show = std::string(v);
       return std::string();
     }},
};

}  // namespace

std::string parseServerOptions(const std::vector<std::string_view>& arguments,
                               ServerOptions& options) {
  return parseByTable<ServerOptions>(kOptions, arguments, options);
}

std::string serverHelp() {
  return "usage: glix-server [--port N] [--site DIR] [--database FILE|URL] [OPTION...]\n"
         "Hosts GLIX's page and its board of proven games.\n\n" +
         optionTableHelp<ServerOptions>(kOptions);
}

std::string defaultDatabase(const char* xdgStateHome, const char* home) {
  // A null pointer cannot be made into a string, so it becomes an empty text, which then fails the
  // test for a leading slash just as a relative path does.
  const std::string state = xdgStateHome ? xdgStateHome : "";
  if (state.starts_with("/")) return state + "/glix-server/board.sqlite";
  const std::string homeDir = home ? home : "";
  // With "state" and "/home/u" the first is passed over, and the result is
  // /home/u/.local/state/glix-server/board.sqlite.
  if (homeDir.starts_with("/")) return homeDir + "/.local/state/glix-server/board.sqlite";
  return {};
}

}  // namespace glix::server
