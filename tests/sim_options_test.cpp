/*
 * Feeds whole command lines to the simulator's option parser, cut into words by a small helper.
 * Accepted lines must leave the error empty and give the expected wait count and script path;
 * refused ones must give the exact error text.
 */
#include "tools/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace glix::sim::testing {
namespace {

// Cuts at every single space, so two in a row would give an empty word, and an empty line gives no
// words. The words are views into the caller's text, which has to outlive them.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    // Without the npos case, npos + 1 would wrap to 0 and the loop would take the same last word
    // forever.
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  }
  return words;
}

// glix-sim's command line goes by the same table rules as glix's: "=" or a separate value,
// short names, one script or "-" for standard input.
TEST(SimOptions, ReadByTheTableRulesOfGlix) {
  const std::tuple<std::string_view, TimeNs, std::string_view> good[] = {
      {"", kDefaultWaitCountNs, ""},
      {"script.txt", kDefaultWaitCountNs, "script.txt"},
      {"-", kDefaultWaitCountNs, "-"},
      {"--wait-count-us 250 a", 250 * kNsPerUs, "a"},
      {"a --wait-count-us=7", 7 * kNsPerUs, "a"},
  };
  for (const auto& [line, waitCountNs, script] : good) {
    const ParsedSimOptions parsed = parseSimOptions(split(line));
    EXPECT_EQ(parsed.error, "") << line;
    EXPECT_EQ(parsed.options.waitCountNs, waitCountNs) << line;
    EXPECT_EQ(parsed.options.scriptPath, script) << line;
  }
  EXPECT_TRUE(parseSimOptions(split("-h")).options.showHelp);
  const std::pair<std::string_view, std::string_view> bad[] = {
      {"--wait-count-us 0.5",
       "option '--wait-count-us': needs a whole number of microseconds from 1 to 100000, not "
       "'0.5'"},
      {"--wait-count-us", "option '--wait-count-us' needs a value N"},
      {"--help=yes", "option '--help' takes no value"},
      {"--speed 3", "unknown option '--speed'"},
      {"a b", "only one script can be given"},
      {"--", "unexpected argument '--'"},
  };
  for (const auto& [line, error] : bad)
    EXPECT_EQ(parseSimOptions(split(line)).error, error) << line;
}

}  // namespace
}  // namespace glix::sim::testing
