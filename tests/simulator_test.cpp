#include "tools/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "tools/sim_script.h"

namespace glix::sim {
namespace {

struct SimRun {
  int status;
  std::string output;
};

// A script the parser takes, run to its end.
SimRun simulate(std::string_view script, TimeNs waitCountNs = kDefaultWaitCountNs) {
  auto parsed = parseScript(script);
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    // ADD_FAILURE marks the test as failed but does not return, so it can be used in a function
    // with a result; the ASSERT macros need one that returns void.
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return SimRun{2, {}};
  }
  std::ostringstream out;
  Simulator simulator(std::get<std::vector<ScriptLine>>(std::move(parsed)), out, waitCountNs);
  const int status = simulator.run();
  return SimRun{status, out.str()};
}

TEST(SimScript, BadLinesAreReportedWithTheirNumber) {
  const std::tuple<std::string_view, int, const char*> cases[] = {
      {"# fine\n\nfly 3\n", 3, "unknown command 'fly'"},
      {"key q\nkey shift+up\n", 2, "unknown key 'shift+up'"},
      // A script's bytes reach a message escaped, never raw to the terminal.
      {"key \x1b[2J\n", 1, "unknown key '\\x1b[2J'"},
      {"fly\x9b\n", 1, "unknown command 'fly\\x9b'"},
      {"run\n", 1, "run needs a number of milliseconds from 0 to 86400000"},
      {"run -4\n", 1, "run needs a number of milliseconds from 0 to 86400000"},
      {"run nan\n", 1, "run needs a number of milliseconds from 0 to 86400000"},
      {"key q\nrun inf\n", 2, "run needs a number of milliseconds from 0 to 86400000"},
      {"run 1e300\n", 1, "run needs a number of milliseconds from 0 to 86400000"},
      {"run 1e12\n", 1, "run needs a number of milliseconds from 0 to 86400000"},
      {"run 86400000.5\n", 1, "run needs a number of milliseconds from 0 to 86400000"},
      {"ticks x\n", 1, "ticks needs a number of moves from 0 to 1000000"},
      {"ticks 9223372036854775807\n", 1, "ticks needs a number of moves from 0 to 1000000"},
      {"stick 256 0\n", 1, "stick needs two axis counts from 0 to 255, or none"},
      {"set speed 3\n", 1, "unknown field 'speed'"},
      {"screen now\n", 1, "screen takes no arguments"},
      {"until   \n", 1, "until needs a text to wait for"},
      {"png  \n", 1, "png needs a file name"},
      {std::string_view("png a\0b.png\n", 12), 1, "png needs a file name without NUL bytes"},
      {"video game.avi\n", 1, "video needs a file name ending in .mp4, .webm or .gif"},
      {"video\n", 1, "video needs a file name ending in .mp4, .webm or .gif"},
      {"video a.gif\nvideo b.mp4\n", 2, "only one video per script"},
  };
  for (const auto& [script, line, message] : cases) {
    const auto parsed = parseScript(script);
    const auto* error = std::get_if<ScriptError>(&parsed);
    // This has to be an ASSERT: the checks below dereference the pointer, which is null when a
    // script parses after all.
    ASSERT_NE(error, nullptr) << script;
    EXPECT_EQ(error->line, line) << script;
    EXPECT_EQ(error->message, message) << script;
  }
}

TEST(SimScript, KeyNamesFollowThePhysicalKeys) {
  const auto q = keyByName("q");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->kind, KeyKind::letter);
  EXPECT_FALSE(q->shift);
  EXPECT_TRUE(keyByName("shift+q")->shift);
  // On a letter shift is checked as a flag, on a digit through the character it gives: 1 becomes
  // '!'.
  EXPECT_EQ(keyByName("shift+1")->code, '!');
  EXPECT_EQ(keyByName("kp8")->kind, KeyKind::keypad);
  EXPECT_EQ(keyByName("right")->code, scan::right);
  EXPECT_EQ(keyByName("enter")->code, 13);
  EXPECT_FALSE(keyByName("f13"));
}

TEST(Simulator, TimePassesOnlyThroughTheGamesWaits) {
  const SimRun run = simulate("time\nrun 250\ntime\nrun 0.5\ntime\n");
  EXPECT_EQ(run.status, 0);
  // The text is compared exactly, so nothing but the two runs may move the clock: 0 + 250 + 0.5
  // prints as 250.5.
  EXPECT_EQ(run.output, "0\n250\n250.5\n");
}

TEST(Simulator, StatePrintsEveryFieldAndTheBody) {
  // Every numeric field of the record, in its order, each set to a value of its own; every
  // other one is not a whole number.
  const char* const fields[] = {
      "score",        "highScore",     "lives",         "room",         "mushroomsLeft",
      "targetLength", "bodyColor",     "stepDelay",     "minStepDelay", "headX",
      "headY",        "stepX",         "stepY",         "heading",      "lastHeading",
      "controlMode",  "mushroomGlyph", "nextBonusRoom", "crawlDelay",
  };
  std::string script;
  std::string expected;
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    // Index 0 gives 1, index 1 gives 2.5 and index 18 gives 19. As no two values are equal, two
    // fields swapped in set or state would show.
    const std::string value = std::to_string(i + 1) + (i % 2 == 1 ? ".5" : "");
    script += std::string("set ") + fields[i] + " " + value + "\n";
    expected += std::string(fields[i]) + " " + value + "\n";
  }
  // No command here lets time pass, so the game gets no chance to overwrite the values before
  // state prints them.
  const SimRun before = simulate(script + "state\n");
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.output, expected + "body\n") << "no worm before the first room";

  // In play the body lists the worm's cells oldest first, the head last.
  const SimRun playing = simulate("key 1 k\nuntil SCORE\nticks 3\nstate\n");
  ASSERT_EQ(playing.status, 0);
  std::istringstream lines(playing.output);
  std::string line;
  std::string headX;
  std::string headY;
  std::string body;
  int printed = 0;
  while (std::getline(lines, line)) {
    ++printed;
    if (line.starts_with("headX ")) headX = line.substr(6);
    if (line.starts_with("headY ")) headY = line.substr(6);
    if (line.starts_with("body")) body = line;
  }
  // The 19 fields above and the body line.
  EXPECT_EQ(printed, 20);
  ASSERT_FALSE(headX.empty());
  ASSERT_FALSE(headY.empty());
  // The leading space makes the whole pair match: with a head at 5,12 a body ending in 15,12 would
  // otherwise pass.
  EXPECT_TRUE(body.ends_with(" " + headX + "," + headY)) << body;
  // Each cell is printed as x,y with one comma, so more than one comma means at least two cells.
  EXPECT_GT(std::count(body.begin(), body.end(), ','), 1) << body;
}

TEST(Simulator, QuitAtTheEndScreenPrintsEnded) {
  // A game left to itself is lost within minutes; "q" is ignored at the prompt, "Q" quits.
  const SimRun run = simulate("key 1 k\nrun 300000\nkey shift+q\nrun 100\nkey q\nrun 100\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("ended\n"), std::string::npos);
}

TEST(Simulator, ScreenAndAttrsKeepFortyColumnsAfterTheProgramHasEnded) {
  // Quitting switches the console back to 80 columns; the printed picture keeps its shape.
  const SimRun run = simulate("key 1 k\nrun 300000\nkey q\nrun 100\nscreen\nattrs\n");
  ASSERT_EQ(run.status, 0);
  const std::size_t ended = run.output.find("ended\n");
  ASSERT_NE(ended, std::string::npos);
  // The 6 skips "ended" and its newline, so that counting starts at the first row of the picture.
  std::istringstream lines(run.output.substr(ended + 6));
  std::string line;
  int printed = 0;
  while (std::getline(lines, line)) {
    // The first 25 lines come from screen, one character per column. The rest come from attrs,
    // where a row is 40 cells of two characters with 39 separators: 80 + 39 = 119.
    const std::size_t expected = printed < 25 ? 40 : 40 * 3 - 1;
    EXPECT_EQ(line.size(), expected) << "line " << printed;
    ++printed;
  }
  EXPECT_EQ(printed, 50);
}

TEST(Simulator, ARunTimeErrorPrintsItsMessageAndExits3) {
  // A body colour that no attribute byte can hold: the next tick's repaint of the old head
  // stores it with a direct write, which refuses it.
  // Whatever the script waits for when it comes: moves, or a time that passes while the
  // error's tones are still queued (which once held the virtual clock still for ever).
  const std::pair<const char*, const char*> cases[] = {
      {"key 1 k\nuntil SCORE\nticks 2\nset bodyColor 300\nticks 5\nscreen\n",
       "Error 6  at pgm-ctr: 105 \n"},
      {"key 1 k\nticks 2\nset bodyColor 40000\nrun 100\n", "Error 6  at pgm-ctr: 203 \n"},
      {"key 1 k\nticks 1\nset bodyColor 40000\nrun 100\n", "Error 6  at pgm-ctr: "},
  };
  for (const auto& [script, message] : cases) {
    const SimRun run = simulate(script);
    EXPECT_EQ(run.status, 3) << script;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ended"), std::string::npos) << script;
  }
}

TEST(Simulator, UntilGivesUpAfterSixHundredVirtualSeconds) {
  const SimRun run = simulate("until NEVER SHOWN\ntime\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.find("600000"), std::string::npos);  // the script stopped there
  EXPECT_NE(run.output.find("line 1"), std::string::npos);
}

TEST(Simulator, AStepDelayTooLongForTheClockWaitsUntilTheScriptGivesUp) {
  // 1e30 and inf exceed a 64-bit integer in any unit. 1e13 fits one, but not once multiplied by a
  // million, as from milliseconds to nanoseconds: 1e19 against a limit of about 9.2e18.
  for (const char* delay : {"1e13", "1e30", "inf"}) {
    const std::string script =
        "key 1 k\nuntil SCORE\nset stepDelay " + std::string(delay) + "\nticks 2\ntime\n";
    const SimRun run = simulate(script);
    EXPECT_EQ(run.status, 1) << delay;
    EXPECT_NE(run.output.find("line 4: the worm did not make its moves within 600 s"),
              std::string::npos)
        << delay << ": " << run.output;
  }
  // Another line ends the wait too: virtual time passes as the script asks.
  const SimRun run =
      simulate("key 1 k\nuntil SCORE\nset stepDelay inf\ntime\nrun 86400000\ntime\n");
  EXPECT_EQ(run.status, 0);
  std::istringstream times(run.output);
  double before = 0, after = 0;
  times >> before >> after;
  // Reaching the game has already used some time, so only the difference counts. It is the longest
  // run a script may ask for, far beyond the 600 s at which ticks and until give up.
  EXPECT_EQ(after - before, 86400000) << run.output;
}

}  // namespace
}  // namespace glix::sim
