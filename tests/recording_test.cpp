#include "console/recording/recording.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "console/recording/replay.h"
#include "game_fixture.h"
#include "recorded_run.h"
#include "runs/replay_check.h"
#include "runs/run_game.h"
#include "temp_recording_file.h"
#include "tools/allocation_counter.h"

namespace glix::testing {
namespace {

// Appends the bytes in order without a bounds check, so the list must fit the array in KeyString.
// An extended key is 0 followed by its scan code; an empty KeyString stands for a read that found
// no key.
KeyString keyOf(std::initializer_list<std::uint8_t> bytes) {
  KeyString key;
  for (const std::uint8_t byte : bytes) key.bytes[key.size++] = byte;
  return key;
}

// Sets the first two axes and leaves the other two at their defaults, which the writer prints as
// '-'.
StickReading sampleOf(int x, int y) {
  StickReading reading;
  reading.counts[0] = x;
  reading.counts[1] = y;
  return reading;
}

constexpr TimeNs ms(std::int64_t value) { return value * kNsPerMs; }

TEST(RecordingWriter, CountsRunsOfEmptyReadsAndEqualSamplesAndTimesTheKeyLines) {
  TempRecordingFile file;
  {
    RecordingWriter writer(FileDescriptor(file.fd), 250 * kNsPerUs);
    writer.startClock(ms(1000));
    for (int i = 0; i < 3; ++i) writer.keyRead({}, ms(1010 + 10 * i));
    writer.keyRead(keyOf({49}), ms(1040));
    writer.stickSampled(sampleOf(12, 200), ms(1041));
    writer.stickSampled(sampleOf(12, 200), ms(1042));
    writer.keyRead(keyOf({0, 77}), ms(1050));
    writer.stickSampled(sampleOf(300, 200), ms(1051));  // latches as 255
    writer.stickSampled(sampleOf(255, 200), ms(1052));
    writer.stickSampled({}, ms(1053));
    writer.keyRead({}, ms(1060));
    writer.keyRead({}, ms(1070));
    writer.finish(RecordingEnd::signal, ms(1075), 2);
    writer.keyRead(keyOf({81}), ms(1080));  // after the end: nothing
    EXPECT_TRUE(writer.failure().empty());
  }
  EXPECT_EQ(file.text(),
            "glix-recording 1\n"
            "wait-count-us 250\n"
            "empty 3 +30\n"
            "key 49 +10\n"
            "key 0 77 +10\n"
            "stick 12 200 - - 2\n"
            "stick 255 200 - - 2\n"
            "empty 2 +20\n"
            "stick - - - - 1\n"
            "end signal 2 +5\n");
}

TEST(RecordingWriter, WritesTheOpenRunsOutOnceASecond) {
  TempRecordingFile file;
  RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
  writer.startClock(0);
  for (int i = 0; i <= 150; ++i) writer.keyRead({}, ms(10 * i));
  // 1.5 s of empty polls: the first second is on disk already, split where it stood.
  EXPECT_EQ(file.text(), "glix-recording 1\nwait-count-us 1000\nempty 101 +1000\n");
  writer.finish(RecordingEnd::quit, ms(1600));
  EXPECT_EQ(file.text(),
            "glix-recording 1\nwait-count-us 1000\nempty 101 +1000\nempty 50 +500\n"
            "end quit +100\n");
}

// Asked to (the page, before it posts the game waiting at its end screen), the writer puts
// every read so far on disk, runs open for less than a second and stick samples too; the
// reads after it go on in runs of their own.
TEST(RecordingWriter, WritesOutEverythingWhenAsked) {
  TempRecordingFile file;
  RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
  writer.startClock(0);
  for (int i = 1; i <= 30; ++i) writer.keyRead({}, ms(10 * i));
  writer.stickSampled(sampleOf(3, 4), ms(300));
  EXPECT_EQ(file.text(), "glix-recording 1\nwait-count-us 1000\n");
  writer.writeOutEverything(ms(305));
  EXPECT_EQ(file.text(), "glix-recording 1\nwait-count-us 1000\nempty 30 +300\nstick 3 4 - - 1\n");
  writer.keyRead({}, ms(400));
  writer.finish(RecordingEnd::quit, ms(500));
  EXPECT_EQ(file.text(),
            "glix-recording 1\nwait-count-us 1000\nempty 30 +300\nstick 3 4 - - 1\n"
            "empty 1 +100\nend quit +100\n");
}

TEST(RecordingWriter, ASignalHandlerFinishesTheOpenWriter) {
  TempRecordingFile file;
  {
    RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
    writer.startClock(0);
    writer.keyRead(keyOf({50}), ms(300));
    writer.stickSampled(sampleOf(1, 2), ms(310));
    writer.keyRead({}, ms(320));
    writer.keyRead({}, ms(330));
    RecordingWriter::finishFromSignalHandler(15);
    // What the game does afterwards, as the process ends, reaches the file no more.
    writer.keyRead(keyOf({51}), ms(340));
    writer.finish(RecordingEnd::quit, ms(400));
  }
  EXPECT_EQ(file.text(),
            "glix-recording 1\nwait-count-us 1000\nkey 50 +300\nempty 2 +30\n"
            "stick 1 2 - - 1\nend signal 15 +0\n");
  RecordingWriter::finishFromSignalHandler(15);  // no writer open: nothing happens
}

TEST(RecordingWriter, ASignalHandlerMeetingAFullDiskAllocatesNothing) {
  TempRecordingFile file;
  RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
  // The header is out; then the disk fills up, under the same descriptor.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ASSERT_EQ(::dup2(full, file.fd), file.fd);
  ::close(full);
  writer.startClock(0);
  // 16304 bytes of stick lines, all within the first second and so never written out, leave
  // less room than a line needs in the 16 KiB buffer, so the lines that the handler adds must
  // write the buffer out first.
  for (int i = 0; i <= 1019; ++i) {
    writer.stickSampled(i % 2 == 0 ? sampleOf(1, 2) : sampleOf(3, 2), 0);  // 16 bytes
  }
  EXPECT_EQ(writer.failure(), "");
  const long before = sim::allocationCount();
  const int failure = RecordingWriter::finishFromSignalHandler(15);
  EXPECT_EQ(sim::allocationCount(), before);
  EXPECT_EQ(failure, ENOSPC);
  EXPECT_STREQ(failureText(failure), "No space left on device");
}

TEST(RecordingWriter, TheHeaderIsWrittenAsTheFileIsMade) {
  // A window started without the focus once left a file of 0 bytes for minutes.
  TempRecordingFile file;
  const RecordingWriter writer(FileDescriptor(file.fd), 250 * kNsPerUs);
  EXPECT_EQ(file.text(), "glix-recording 1\nwait-count-us 250\n");
}

TEST(RecordingWriter, AFullDiskStopsTheRecordingAndSaysWhy) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  RecordingWriter writer(FileDescriptor(fd), kDefaultWaitCountNs);
  writer.startClock(0);
  for (int i = 0; i < 300; ++i) writer.keyRead(i % 7 == 0 ? keyOf({49}) : KeyString{}, ms(10 * i));
  writer.finish(RecordingEnd::quit, ms(3000));
  EXPECT_EQ(writer.failure(), "No space left on device");
}

// A host whose process dies, without a word, at a given time on its clock: what the file
// holds then is what a kill -9 leaves.
class DyingHost : public TestHost {
 public:
  struct Died {};
  DyingHost(TimeNs deathNs, const TempRecordingFile& file) : deathNs_(deathNs), file_(file) {}
  void waitUntil(TimeNs deadline, bool wakeOnKey) override {
    waitsBegun_.push_back(now());
    if (deadline >= deathNs_) {
      TestHost::waitUntil(deathNs_, wakeOnKey);
      if (now() >= deathNs_) {
        left = file_.text();
        throw Died{};
      }
      return;
    }
    TestHost::waitUntil(deadline, wakeOnKey);
  }
  // How many waits began at or after `from` on the host's clock.
  int wakesAfter(TimeNs from) const {
    return static_cast<int>(std::count_if(waitsBegun_.begin(), waitsBegun_.end(),
                                          [from](TimeNs begun) { return begun >= from; }));
  }
  std::string left;

 private:
  TimeNs deathNs_;
  const TempRecordingFile& file_;
  std::vector<TimeNs> waitsBegun_;
};

TEST(RecordingWriter, APromptSleepsUntilAKeyAndAKillLosesOnlyTheIdleTimeAfterIt) {
  // The key of the skill prompt is in the file as soon as it is read. The control prompt
  // that follows has nothing to add but empty reads, so it is not woken to write them: the
  // host sleeps there until a key (or the console's longest idle sleep), and a kill loses
  // only the empty reads since the last key.
  for (const TimeNs death : {ms(6000), ms(53000), ms(200000)}) {
    TempRecordingFile file;
    DyingHost host(death, file);
    host.typeAt(ms(3000), character('1'));
    Console console(host);
    {
      RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
      writer.startClock(host.now());
      console.recordTo(&writer);
      Game game(console);
      EXPECT_THROW((void)runProgram(game), DyingHost::Died);
    }
    const auto parsed = parseRecording(host.left);
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << host.left;
    const Recording& recording = std::get<Recording>(parsed);
    const auto lastKey =
        std::find_if(recording.keys.rbegin(), recording.keys.rend(),
                     [](const Recording::KeyRun& run) { return !run.key.empty(); });
    ASSERT_NE(lastKey, recording.keys.rend()) << host.left;
    EXPECT_EQ(lastKey->key.view(), "1") << host.left;
    const TimeNs asleep = death - ms(5000);  // well into the control prompt
    EXPECT_LE(host.wakesAfter(ms(5000)), 1 + asleep / Console::kLongestIdleSleepNs) << death;
  }
}

TEST(RecordingWriter, WritesOutWhileTheConsoleWaits) {
  // A key read half a second in waits for the next write-out; the long waits that follow
  // (a delay of 1000 counts of 100 ms, a queue of twenty-second tones) must not hold it back.
  const std::pair<const char*, std::function<void(Console&)>> waits[] = {
      {"delay",
       [](Console& console) {
         console.timing().setWaitCountNs(100 * kNsPerMs);
         console.waitCounts(1000);
       }},
      {"tones",
       [](Console& console) {
         for (int i = 0; i < 40; ++i) console.playTone(500, 364);
       }},
  };
  for (const auto& [name, wait] : waits) {
    TempRecordingFile file;
    DyingHost host(ms(50000), file);
    Console console(host);
    RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
    writer.startClock(host.now());
    console.recordTo(&writer);
    sleepUntil(host, ms(500));
    host.type(character('1'));
    EXPECT_EQ(console.readKey().view(), "1");
    EXPECT_THROW(wait(console), DyingHost::Died) << name;
    EXPECT_NE(host.left.find("\nkey 49 +500\n"), std::string::npos) << name << ": " << host.left;
  }
}

TEST(RecordingWriter, OnlyFilesAndDevicesTakeARecording) {
  const std::string directory = ::testing::TempDir() + "glix-record-dir";
  const std::string fifo = ::testing::TempDir() + "glix-record-fifo";
  ::mkdir(directory.c_str(), 0700);
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> refused[] = {
      {directory, "it is a directory"},
      {fifo, "it is a FIFO or a socket, not a file"},  // without waiting for a reader
      {directory + "/none/x.rec", "No such file or directory"},
  };
  for (const auto& [path, why] : refused) {
    const auto created = createRecordingFile(path);
    ASSERT_TRUE(std::holds_alternative<Failure>(created)) << path;
    EXPECT_EQ(std::get<Failure>(created).why, "cannot create the recording " + path + ": " + why);
  }
  ::unlink(fifo.c_str());
  ::rmdir(directory.c_str());
  // A file is emptied; a device such as /dev/null takes it too.
  TempRecordingFile file;
  ASSERT_EQ(::write(file.fd, "old text", 8), 8);
  for (const std::string& path : {file.path, std::string("/dev/null")}) {
    const auto created = createRecordingFile(path);
    ASSERT_TRUE(std::holds_alternative<FileDescriptor>(created)) << std::get<Failure>(created).why;
  }
  EXPECT_EQ(file.text(), "");
}

TEST(RecordingReader, ReadsOnlyARegularFileOfAtMostItsLimit) {
  const std::string directory = ::testing::TempDir() + "glix-replay-dir";
  const std::string fifo = ::testing::TempDir() + "glix-replay-fifo";
  ::mkdir(directory.c_str(), 0700);
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TempRecordingFile huge;
  ASSERT_EQ(::ftruncate(huge.fd, kLargestRecordingBytes + 1), 0);
  const std::pair<std::string, std::string> refused[] = {
      {directory, "it is a directory"},
      {fifo, "it is not a regular file"},  // without waiting for a writer
      {"/dev/null", "it is not a regular file"},
      {huge.path, "it is larger than 8388608 bytes, far more than any game writes"},
  };
  for (const auto& [path, why] : refused) {
    const auto read = readRecordingFile(path);
    const auto* error = std::get_if<RecordingError>(&read);
    ASSERT_NE(error, nullptr) << path;
    EXPECT_EQ(error->line, 0);
    EXPECT_EQ(error->message, "cannot read the recording " + path + ": " + why);
  }
  ::unlink(fifo.c_str());
  ::rmdir(directory.c_str());
}

TEST(RecordingParser, ReadsEveryKindOfLine) {
  const auto parsed = parseRecording(
      "glix-recording 1\nwait-count-us 300\n# a note\n\nempty 7 +1500\nkey 49 +20\n"
      "stick 12 - 255 0 40\nkey 0 77 +5\nend closed +100\n");
  const auto* recording = std::get_if<Recording>(&parsed);
  ASSERT_NE(recording, nullptr) << std::get<RecordingError>(parsed).message;
  EXPECT_EQ(recording->waitCountNs, 300 * kNsPerUs);
  // A run of empty reads is one entry with a count, and stick runs go to a list of their own, so
  // five input and end lines give three keys, one stick and one end.
  ASSERT_EQ(recording->keys.size(), 3u);
  EXPECT_TRUE(recording->keys[0].key.empty());
  EXPECT_EQ(recording->keys[0].reads, 7);
  EXPECT_EQ(recording->keys[0].lastReadNs, ms(1500));
  EXPECT_EQ(recording->keys[1].key.view(), "1");
  EXPECT_EQ(recording->keys[1].lastReadNs, ms(1520));
  EXPECT_EQ(recording->keys[2].key.size, 2);
  EXPECT_EQ(recording->keys[2].key.last(), 77);
  EXPECT_EQ(recording->keys[2].line, 8);
  ASSERT_EQ(recording->sticks.size(), 1u);
  // An axis written as '-' is parsed as -1, distinct from a count of 0.
  EXPECT_EQ(recording->sticks[0].reading.counts, (std::array<int, 4>{12, -1, 255, 0}));
  EXPECT_EQ(recording->sticks[0].samples, 40);
  ASSERT_TRUE(recording->end);
  EXPECT_EQ(recording->end->how, RecordingEnd::closed);
  EXPECT_EQ(recording->end->atNs, ms(1625));
}

TEST(RecordingParser, ABadLineIsReportedWithItsNumber) {
  const std::string head = "glix-recording 1\nwait-count-us 1000\n";
  // Each case is the text, the line to blame and the exact message. In the last one the header's
  // 36 bytes and the 25 of its line make the 61 in the message; at 400 reads a byte that allows
  // 24400, far below 17000000.
  const std::tuple<std::string, int, const char*> cases[] = {
      {"", 1, "the file is empty: not a glix recording"},
      {"GLIX 1\n", 1, "not a glix recording: the first line must be 'glix-recording 1'"},
      {"glix-recording 2\n", 1, "unknown version '2' (this glix reads 1)"},
      {"glix-recording 1\n", 1, "the recording has no 'wait-count-us' line"},
      {"glix-recording 1\nempty 3 +0\n", 2, "the second line must be 'wait-count-us N'"},
      {"glix-recording 1\nwait-count-us 0\n", 2,
       "wait-count-us needs a whole number of microseconds from 1 to 100000"},
      {head + "jump 3 +0\n", 3, "unknown input 'jump' (empty, key, stick or end)"},
      {head + "empty 0 +5\n", 3, "'empty' needs a number of reads from 1 to 1000000000"},
      {head + "empty 3\n", 3, "'empty' needs a number of reads and a time: empty N +MS"},
      {head + "empty 3 5\n", 3, "the line must end with its time, '+MS'"},
      {head + "empty 3 +-5\n", 3,
       "a time needs '+' and a number of milliseconds from 0 to 86400000"},
      {head + "key 256 +0\n", 3, "a key byte is a number from 0 to 255, not '256'"},
      {head + "key 1 77 +0\n", 3, "a key of two bytes starts with 0"},
      {head + "key +0\n", 3, "'key' needs one byte, or 0 and a scan code, and a time: key B +MS"},
      {head + "stick 1 2 3 4\n", 3, "'stick' needs four axis counts and a number of samples"},
      {head + "stick 1 2 x 4 5\n", 3, "an axis count is '-' or a number from 0 to 255, not 'x'"},
      {head + "stick 1 2 3 4 0\n", 3, "'stick' needs a number of samples from 1 to 1000000000"},
      {head + "end later +0\n", 3,
       "'end' needs quit, error, closed, signal N or failure, and a time"},
      {head + "end signal +0\n", 3, "'end signal' needs a signal number from 1 to 64 and a time"},
      {head + "end quit\n", 3, "'end quit' needs a time: +MS"},
      {head + "end quit +0\nkey 49 +0\n", 4, "a line after the end line"},
      {head + "key\t49 +0\n", 3, "a line holds a tab or a NUL byte"},
      // Bytes of a bad file reach a message escaped, never raw to the terminal.
      {head + "jump\x1b[2J\r 3 +0\n", 3,
       "unknown input 'jump\\x1b[2J\\x0d' (empty, key, stick or end)"},
      {head + "key \x9b\\ +0\n", 3, "a key byte is a number from 0 to 255, not '\\x9b\\\\'"},
      // Counts that the time they are given cannot hold: ten reads a prompt makes at once,
      // and one for every 10 ms after that.
      {head + "empty 1000000000 +0\n", 3,
       "the recording claims 1000000000 empty key reads in 0 ms, more than the game makes (a read "
       "at a prompt takes 10 ms)"},
      {head + "empty 100 +0\nkey 49 +1000\nempty 301 +0\n", 5,
       "the recording claims 401 empty key reads in 1000 ms, more than the game makes (a read at "
       "a prompt takes 10 ms)"},
      // What checking a file costs is bound by its size, however long its times.
      {head + "empty 17000000 +86400000\n", 3,
       "the recording claims 17000000 key reads, more than 400 for each of its 61 bytes"},
  };
  for (const auto& [text, line, message] : cases) {
    const auto parsed = parseRecording(text);
    const auto* error = std::get_if<RecordingError>(&parsed);
    ASSERT_NE(error, nullptr) << text;
    EXPECT_EQ(error->line, line) << text;
    EXPECT_EQ(error->message, message) << text;
  }
}

// What a game leaves behind, to compare a replay with its original.
struct GameEnd {
  // Character and attribute bytes in turn, so a cell that differs only in colour makes two screens
  // unequal.
  std::string screen;
  std::string state;
  // Frequency and length in turn, in the order the tones were played.
  std::vector<float> tones;
  TimeNs endNs;
};

GameEnd endOf(TestHost& host, Game& game) {
  GameEnd end;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < 40; ++column) {
      const Cell cell = game.screen().cell({column, row});
      end.screen += static_cast<char>(cell.character);
      end.screen += static_cast<char>(cell.attribute);
    }
  }
  // Going through the field table puts each listed number into the comparison by name.
  // std::to_string prints six decimals, which is the form the replay test searches for in
  // "lives=0.000000".
  for (const NumericField& field : numericFields()) {
    end.state += std::string(field.name) + "=" + std::to_string(game.state.*field.member) + " ";
  }
  end.state += game.state.bodyColumns + "/" + game.state.bodyRows;
  for (const TestHost::Tone& tone : host.tones) {
    end.tones.push_back(tone.frequency);
    end.tones.push_back(tone.length);
  }
  end.endNs = host.now();
  return end;
}

// A player who waits at the title, turns a few times, loses every life and quits; on the
// joystick when `stick` is set, which pushes the stick around while the game goes on.
GameEnd playRecorded(const std::string& path, bool stick) {
  TestHost host;
  host.typeAt(ms(6000), character('1'));
  host.typeAt(ms(6500), letter(stick ? 'j' : 'k'));
  host.typeAt(ms(11000), kLeft);
  host.typeAt(ms(11300), kUp);
  host.typeAt(ms(11400), character('x'));
  host.typeAt(ms(16000), kRight);
  host.typeAt(ms(400000), letter('q'));
  host.scripted.script({{35, 10}, {35, 10}, {35, 10}, {90, 50}, {90, 50}, {35, 90}, {35, 50}});
  RecordedRun recorded(host, path, 0644);
  EXPECT_EQ(recorded.run.run().end, RunEnd::quit);
  return endOf(host, recorded.run.game());
}

Recording readRecording(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  auto parsed = parseRecording(text.str());
  if (const auto* error = std::get_if<RecordingError>(&parsed)) {
    // ASSERT macros return without a value and cannot be used in this function, so the failure is
    // noted and an empty recording returned; the caller runs on.
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<Recording>(std::move(parsed));
}

GameEnd replay(const Recording& recording) {
  TestHost host;
  host.typeAt(ms(7000), letter('q'));  // the player's keys do nothing in a replay
  RunDescription description;
  description.replay = &recording;
  GameRun run(host, description);
  // Quit: no run-time error, and no input left unread (which would end it as refused).
  EXPECT_EQ(run.run().end, RunEnd::quit);
  return endOf(host, run.game());
}

TEST(Replay, AGameReplaysToTheSameScreenStateTonesAndTime) {
  for (const bool stick : {false, true}) {
    TempRecordingFile file;
    const GameEnd original = playRecorded(file.path, stick);
    // The game was lost, after the turns, and quit.
    EXPECT_NE(original.state.find("lives=0.000000"), std::string::npos) << original.state;
    const Recording recording = readRecording(file.path);
    EXPECT_EQ(checkRecording(recording), std::nullopt);
    const GameEnd replayed = replay(recording);
    EXPECT_EQ(replayed.screen, original.screen) << "stick " << stick;
    EXPECT_EQ(replayed.state, original.state) << "stick " << stick;
    EXPECT_EQ(replayed.tones, original.tones) << "stick " << stick;
    // Times are kept to the millisecond at each key line.
    EXPECT_NEAR(static_cast<double>(replayed.endNs), static_cast<double>(original.endNs),
                static_cast<double>(ms(20)));
    EXPECT_EQ(recording.sticks.empty(), !stick);
  }
}

TEST(Replay, ARecordingThatTheGameCannotHaveMadeIsFoundWithItsLine) {
  TempRecordingFile file;
  (void)playRecorded(file.path, false);
  const std::string text = file.text();
  const std::size_t secondKey = text.find("key ", text.find("key ") + 1);
  const std::string withStick =
      text.substr(0, secondKey) + "stick 1 2 3 4 5\n" + text.substr(secondKey);
  const auto parsed = parseRecording(withStick);
  ASSERT_TRUE(std::holds_alternative<Recording>(parsed));
  const auto error = checkRecording(std::get<Recording>(parsed));
  ASSERT_TRUE(error);
  const int stickLine =
      static_cast<int>(std::count(
          withStick.begin(), withStick.begin() + static_cast<std::ptrdiff_t>(secondKey), '\n')) +
      1;
  EXPECT_EQ(error->line, stickLine);
  EXPECT_EQ(error->message, "the game ended before it read this input");

  // A recording that says the player quit, but stops before the game could end.
  const std::string cut = text.substr(0, secondKey) + "end quit +0\n";
  const auto quitEarly = checkRecording(std::get<Recording>(parseRecording(cut)));
  ASSERT_TRUE(quitEarly);
  EXPECT_EQ(quitEarly->message,
            "the recording says the game ended here (the player quit), but the game reads on");
}

TEST(Replay, ARecordingCutAnywhereReplaysItsWholeLines) {
  TempRecordingFile file;
  (void)playRecorded(file.path, false);
  const std::string text = file.text();
  const std::size_t header = text.find('\n', text.find('\n') + 1) + 1;
  for (std::size_t cut = header; cut < text.size(); ++cut) {
    const std::string part = text.substr(0, cut);
    const auto parsed = parseRecording(part);
    const auto* recording = std::get_if<Recording>(&parsed);
    ASSERT_NE(recording, nullptr) << "cut at " << cut << ": line "
                                  << std::get<RecordingError>(parsed).line << ": "
                                  << std::get<RecordingError>(parsed).message;
    const bool midLine = part.back() != '\n';
    const int lines = static_cast<int>(std::count(part.begin(), part.end(), '\n'));
    EXPECT_EQ(recording->cutLine, midLine ? std::optional<int>(lines + 1) : std::nullopt) << cut;
    EXPECT_EQ(checkRecording(*recording), std::nullopt) << "cut at " << cut;
  }
  // Cut in the middle of line 5, a replay plays lines 3 and 4 and then says so.
  std::size_t line5 = header;
  for (int line = 3; line < 5; ++line) line5 = text.find('\n', line5) + 1;
  const Recording recording = std::get<Recording>(parseRecording(text.substr(0, line5 + 3)));
  VirtualReplay replay(recording);
  try {
    (void)runProgram(replay.game);
    ADD_FAILURE() << "the replay went past its end";
  } catch (const ReplayEnded& ended) {
    EXPECT_EQ(ended.why,
              "the recording stops here: line 5 is cut off in the middle, as a full disk or a "
              "program killed while it wrote leaves it");
  }
  EXPECT_EQ(replay.input.unreadInput(), std::nullopt);
}

TEST(Replay, ARecordingCutShortStopsWhereItEnds) {
  const auto parsed = parseRecording(
      "glix-recording 1\nwait-count-us 1000\nempty 40 +9000\nkey 49 +0\nend signal 2 +10\n");
  // Refers into parsed, which therefore has to live as long as the replay does.
  const Recording& recording = std::get<Recording>(parsed);
  // An end by signal may come while the game still wants input, so the check accepts it here,
  // whereas an end by quit at such a point is an error.
  EXPECT_EQ(checkRecording(recording), std::nullopt);
  VirtualReplay replay(recording);
  try {
    (void)runProgram(replay.game);
    ADD_FAILURE() << "the replay went past its end";
  } catch (const ReplayEnded& ended) {
    EXPECT_EQ(ended.why, "the recording was cut short here: signal 2 (SIGINT)");
  }
  // The control prompt, shown until the program was ended: 9 s and 10 ms in.
  EXPECT_GE(replay.host.now(), ms(9010));
  EXPECT_EQ(shownText(replay.game.screen(), 9, 12, 24), "(J)oystick OR (K)eyboard");
}

}  // namespace
}  // namespace glix::testing
