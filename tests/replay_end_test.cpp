// A replay of a run that ended from outside (a signal, a closed window, a kill) stops where
// the run stopped, with its sound, and every host shows the screen it stopped on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "console/recording/recording.h"
#include "console/recording/replay.h"
#include "game_fixture.h"
#include "runs/run_game.h"
#include "temp_recording_file.h"
#include "tools/sim_replay.h"
#include "tools/simulator.h"

namespace glix::testing {
namespace {

constexpr TimeNs ms(std::int64_t value) { return value * kNsPerMs; }

// Keeps the screen as the host last showed it, as a window, a page or a video does.
class ShownScreen final : public VirtualDriver {
 public:
  void presented(const TextScreen& screen) override { text = sim::screenText(screen); }
  std::string text;
};

// A player who chooses easy and the keyboard and lets the worm run into the wall, until a
// signal ends the program at `endMs`; the recording that leaves, and where the game stood.
struct EndedRun {
  std::string recording;
  std::string screen;
  TimeNs endNs = 0;
};

EndedRun playUntilSignal(TimeNs endNs) {
  TestHost host;
  host.typeAt(ms(1500), character('1'));
  host.typeAt(ms(2000), letter('k'));
  host.sendAt(endNs, RunEnded{RunEnded::How::signal, 2});
  const TempRecordingFile file;
  EndedRun run;
  {
    RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
    RunDescription description;
    description.recorder = &writer;
    GameRun game(host, description);
    EXPECT_EQ(game.run().end, RunEnd::endedFromOutside);
    run.screen = sim::screenText(game.console().screen());
    run.endNs = host.now();
  }
  run.recording = file.text();
  return run;
}

struct Replayed {
  std::string screen;  // the game's screen as the replay ended
  std::string shown;   // what the host showed last
  TimeNs endNs = 0;
  int soundStops = 0;
  std::string why;
};

Replayed replayOf(const std::string& text) {
  const auto parsed = parseRecording(text);
  TestHost host;
  ShownScreen shown;
  host.backend().driveWith(&shown);
  RunDescription description;
  description.replay = &std::get<Recording>(parsed);
  GameRun game(host, description);
  const RunResult result = game.run();
  EXPECT_EQ(result.end, RunEnd::replayCut) << "the replay did not stop at its end";
  Replayed replayed;
  replayed.why = result.cutShort;
  replayed.screen = sim::screenText(game.console().screen());
  replayed.shown = shown.text;
  replayed.endNs = host.now();
  replayed.soundStops = host.toneLog().stops;
  return replayed;
}

TEST(ReplayEnd, AReplayStopsAtTheMomentTheRunWasEndedWithTheSameScreen) {
  // At the title while its worm crawls and sounds; in play, at a step; as a life is lost,
  // among its tones.
  for (const TimeNs endNs : {ms(1943), ms(3976), ms(15976), ms(16100)}) {
    const EndedRun original = playUntilSignal(endNs);
    const Replayed replayed = replayOf(original.recording);
    EXPECT_EQ(replayed.why, "the recording was cut short here: signal 2 (SIGINT)");
    // The end line keeps whole milliseconds.
    EXPECT_LE(std::llabs(replayed.endNs - original.endNs), ms(1)) << endNs;
    EXPECT_EQ(replayed.screen, original.screen) << endNs;
    EXPECT_EQ(replayed.shown, replayed.screen) << endNs;
    EXPECT_GE(replayed.soundStops, 1) << endNs << ": the tones play on after the end";
  }
}

TEST(ReplayEnd, ARecordingWithoutItsEndLineStopsAtItsLastReadAsEveryHostShowsIt) {
  // As kill -9 leaves it: the end line never written.
  for (const TimeNs endNs : {ms(3976), ms(15976)}) {
    const std::string whole = playUntilSignal(endNs).recording;
    const std::string cut = whole.substr(0, whole.rfind("end "));
    const Replayed replayed = replayOf(cut);
    EXPECT_EQ(replayed.why, "the recording stops here, without an end line");
    EXPECT_EQ(replayed.shown, replayed.screen) << endNs;
    const Recording recording = std::get<Recording>(parseRecording(cut));
    EXPECT_GE(replayed.endNs, recording.lengthNs());
    EXPECT_LE(replayed.endNs, endNs);
    // glix-sim stops at the same move and prints the same screen.
    const TempRecordingFile file;
    ASSERT_EQ(::write(file.fd, cut.data(), cut.size()), static_cast<ssize_t>(cut.size()));
    auto script = std::get<std::vector<sim::ScriptLine>>(
        sim::parseScript("replay " + file.path + "\nrun 100000\nscreen\n"));
    ASSERT_FALSE(sim::loadRecordings(script));
    std::ostringstream out;
    sim::Simulator simulator(std::move(script), out, kDefaultWaitCountNs);
    EXPECT_EQ(simulator.run(), 0);
    EXPECT_EQ(out.str(), "replay: " + replayed.why + "\n" + replayed.screen) << endNs;
  }
}

}  // namespace
}  // namespace glix::testing
