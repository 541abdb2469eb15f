// A prompt that waits for a key sees the same run of empty polls, however the host waits.
#include <gtest/gtest.h>

#include <cstdint>

#include "console_fixture.h"

namespace glix::testing {
namespace {

struct PromptAnswer {
  TimeNs keyAt;
  int emptyPolls;
  std::uint32_t randomState;
};

// The skill prompt's loop: one random draw for each poll that finds no key.
PromptAnswer answerAt(TimeNs keyAt) {
  HeadlessHost host;
  Console console(host);
  host.typeAt(keyAt, KeyPress{KeyKind::character, '1'});
  int empty = 0;
  while (console.readKey().empty()) {
    console.random(1);
    ++empty;
  }
  return PromptAnswer{keyAt, empty, console.randomGenerator().state()};
}

// Polls that each waited up to 10 ms for the key gave these counts and generator states:
// the ten quick polls, then one poll for every 10 ms begun before the key came, the key
// ending the poll whose end it reached first. Waiting in one long sleep must keep them.
TEST(IdlePrompt, EmptyPollsAndRandomDrawsFollowTheKeysMoment) {
  const PromptAnswer expected[] = {
      {0, 0, 0xFFFFFFFFu},
      {5000000, 10, 0xC4F329C5u},
      {10000000, 10, 0xC4F329C5u},
      {10000001, 11, 0xB07164DAu},
      {99999999, 19, 0x38ADF312u},
      {100000000, 19, 0x38ADF312u},
      {100000001, 20, 0xF54B075Bu},
      {3007000003, 310, 0x1F546649u},
      {65000000010, 6510, 0xDA339FB1u},
      {125000000000, 12509, 0xD7097C80u},
  };
  for (const PromptAnswer& want : expected) {
    const PromptAnswer got = answerAt(want.keyAt);
    EXPECT_EQ(got.emptyPolls, want.emptyPolls) << "key at " << want.keyAt;
    EXPECT_EQ(got.randomState, want.randomState) << "key at " << want.keyAt;
  }
}

// Counts how often the console asks the host to wait.
class CountingHost final : public HeadlessHost {
 public:
  void waitUntil(TimeNs deadline, bool wakeOnKey) override {
    ++waits;
    HeadlessHost::waitUntil(deadline, wakeOnKey);
  }
  int waits = 0;
};

TEST(IdlePrompt, SleepsUntilTheKeyInsteadOfWakingForEachPoll) {
  CountingHost host;
  Console console(host);
  host.typeAt(3 * 1000 * kNsPerMs, KeyPress{KeyKind::character, '1'});
  int empty = 0;
  while (console.readKey().empty()) ++empty;
  EXPECT_EQ(empty, Console::kEmptyPollsBeforeIdle + 299);
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(host.now(), 3 * 1000 * kNsPerMs);
}

// Something else between two polls (here a screen change) ends the run, and with it the
// empty polls that a sleep stood for: the key that ended the sleep is read at once.
TEST(IdlePrompt, AnotherCallBetweenPollsDropsThePollsASleepStoodFor) {
  CountingHost host;
  Console console(host);
  host.typeAt(1000 * kNsPerMs, KeyPress{KeyKind::character, '1'});
  for (int poll = 0; poll < Console::kEmptyPollsBeforeIdle; ++poll) console.readKey();
  EXPECT_TRUE(console.readKey().empty());  // slept until the key; 98 more polls owed
  EXPECT_EQ(host.waits, 1);
  console.screen().printText("x");
  EXPECT_TRUE(console.readKey().is('1'));
  EXPECT_EQ(host.waits, 1);
}

}  // namespace
}  // namespace glix::testing
