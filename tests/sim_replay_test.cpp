/*
 * Plays recorded games back through scripts and checks the status and the text that come out.
 * simulateWith chains parser, recording loader and simulator and stops at the first step that
 * fails, so a refused script never reaches the simulator. Recordings lie in temporary files whose
 * paths are spliced into the script, so a RecordingFile has to live until the run that reads it is
 * over.
 */
#include "tools/sim_replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "tools/simulator.h"

namespace glix::sim {
namespace {

// A recording in a file of its own, removed at the end of the test.
struct RecordingFile {
  explicit RecordingFile(const std::string& text) {
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/glix-sim-replay-XXXXXX";
    const int fd = mkstemp(pattern);
    ::close(fd);
    path = pattern;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it:
    // the text is in the file before the constructor returns.
    std::ofstream(path) << text;
  }
  ~RecordingFile() { ::unlink(path.c_str()); }
  std::string path;
};

struct SimRun {
  int status;
  std::string output;
};

SimRun simulateWith(const std::string& script) {
  auto parsed = parseScript(script);
  // Status 2 is set here, not by the simulator, for a refusal by the parser or the loader.
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    return SimRun{2, "line " + std::to_string(error->line) + ": " + error->message};
  }
  auto& lines = std::get<std::vector<ScriptLine>>(parsed);
  if (const auto error = loadRecordings(lines)) {
    return SimRun{2, "line " + std::to_string(error->line) + ": " + error->message};
  }
  std::ostringstream out;
  Simulator simulator(std::move(lines), out, kDefaultWaitCountNs);
  const int status = simulator.run();
  return SimRun{status, out.str()};
}

// A player who waits 8 s at the title, chooses easy and the keyboard, and lets the worm go
// 40 moves before SIGTERM ends the game.
constexpr const char* kCutShort =
    "glix-recording 1\nwait-count-us 1000\nempty 300 +8000\nkey 49 +0\nkey 75 +500\n"
    "empty 40 +3000\nend signal 15 +100\n";

TEST(SimReplay, InputsOtherThanTheRecordingAreRefusedWithTheirLine) {
  // The test creates neither a.rec nor b.rec, so these refusals have to come from the script
  // alone, before a recording is opened.
  const std::tuple<const char*, const char*> cases[] = {
      {"replay a.rec\nuntil SCORE\nkey q\n",
       "line 3: key cannot be used after replay: the recording gives the keys"},
      {"replay a.rec\nstick 1 2\n",
       "line 2: stick cannot be used after replay: the recording gives the joystick"},
      {"replay a.rec\nreplay b.rec\n", "line 2: only one replay per script"},
      {"key 1\nreplay   \n", "line 2: replay needs the path of a recording"},
  };
  for (const auto& [script, message] : cases) {
    const SimRun run = simulateWith(script);
    EXPECT_EQ(run.status, 2) << script;
    EXPECT_EQ(run.output, message) << script;
  }
}

TEST(SimReplay, ABadRecordingIsRefusedBeforeTheGameStarts) {
  const RecordingFile bad("glix-recording 1\nwait-count-us 1000\nempty 3 +0\nkey 1 2 +0\n");
  const SimRun run = simulateWith("run 10\nreplay " + bad.path + "\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output,
            "line 2: replay " + bad.path + ": line 4: a key of two bytes starts with 0");
  const SimRun missing = simulateWith("replay /nonexistent/x.rec\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.output,
            "line 1: cannot read the recording /nonexistent/x.rec: No such file or directory");
}

TEST(SimReplay, TheRecordingPlaysAtItsPaceAndStopsWhereItWasCutShort) {
  const RecordingFile recording(kCutShort);
  const SimRun run = simulateWith("replay " + recording.path +
                                  "\nuntil (J)oystick OR (K)eyboard\ntime\nuntil SCORE\n"
                                  "ticks 5\nstate\nrun 600000\ntime\n");
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream lines(run.output);
  double atControls = 0;
  lines >> atControls;
  EXPECT_GE(atControls, 8000) << "the 8 s the player took at the title";
  EXPECT_LT(atControls, 8100);
  EXPECT_NE(run.output.find("minStepDelay 30\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("controlMode 2\n"), std::string::npos) << run.output;
  const std::size_t stopped =
      run.output.find("replay: the recording was cut short here: signal 15 (SIGTERM)\n");
  ASSERT_NE(stopped, std::string::npos) << run.output;
  // It stopped once the time of the end line had come, and the program did not end by itself.
  EXPECT_EQ(run.output.find("ended"), std::string::npos);
  // The script goes on after the cut, so the next number is from its last time command; >> skips
  // the newline that substr starts with. The recorded delays add up to 8000 + 500 + 3000 + 100 =
  // 11600 ms, which is a lower bound.
  double atEnd = 0;
  std::istringstream(run.output.substr(run.output.find('\n', stopped))) >> atEnd;
  EXPECT_GE(atEnd, 8000 + 500 + 3000 + 100) << run.output;
}

TEST(SimReplay, AnInputTheGameCannotReadThereEndsTheScriptWithItsLine) {
  const RecordingFile recording(
      "glix-recording 1\nwait-count-us 1000\nempty 300 +8000\nkey 49 +0\nkey 75 +0\n"
      "stick 1 2 3 4 5\nempty 10 +0\n");
  const SimRun run = simulateWith("replay " + recording.path + "\nrun 600000\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "glix-sim: replay " + recording.path +
                            ": line 6: the game reads the keyboard here, but the recording has "
                            "no key read left, only joystick samples from this line on\n");
}

}  // namespace
}  // namespace glix::sim
