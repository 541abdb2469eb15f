// The one wait loop under every host, on a virtual backend: how each pause begins and ends,
// what the clock, the sound and the keys do meanwhile, and how a run ends from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/host_loop/headless_host.h"
#include "console/host_loop/host_loop.h"
#include "console/host_loop/pause_state.h"
#include "console/machine/text_screen.h"

namespace glix::testing {
namespace {

constexpr TimeNs ms(TimeNs n) { return n * kNsPerMs; }

// The rules, one line each, over every state the pause can be in.
TEST(PauseState, EachPauseEndsOnlyItsOwnWay) {
  using In = PauseInput;
  const PauseState none{};
  const PauseState player{.byPlayer = true};
  const PauseState hidden{.hidden = true};
  const PauseState stick{.stickGone = true};
  const PauseState playerHidden{.byPlayer = true, .hidden = true};
  struct Case {
    PauseState from;
    In input;
    PauseState to;
  };
  const Case cases[] = {
      // Esc or Pause begins the player's pause and ends it, or a pause for a lost stick.
      {none, In::toggle, player},
      {player, In::toggle, none},
      {stick, In::toggle, none},
      {hidden, In::toggle, playerHidden},
      {playerHidden, In::toggle, hidden},
      // A click ends what the player can end; never a pause for a picture nobody sees.
      {player, In::resume, none},
      {stick, In::resume, none},
      {none, In::resume, none},
      {playerHidden, In::resume, hidden},
      // The focus lost pauses as Esc does; the focus back leaves the word to the player.
      {none, In::focusLost, player},
      {player, In::focusGained, player},
      {none, In::focusGained, none},
      // Hidden lasts while hidden, and keeps the player's own pause.
      {none, In::hidden, hidden},
      {hidden, In::shown, none},
      {playerHidden, In::shown, player},
      // A lost stick pauses until it is back or any key is pressed.
      {none, In::stickGone, stick},
      {stick, In::stickBack, none},
      {stick, In::otherKey, none},
      {player, In::otherKey, player},
      {hidden, In::otherKey, hidden},
  };
  for (const Case& c : cases) {
    const PauseState got = nextPause(c.from, c.input);
    EXPECT_EQ(got, c.to) << "from " << c.from.byPlayer << c.from.hidden << c.from.stickGone
                         << " on input " << static_cast<int>(c.input);
  }
}

// A virtual backend that notes what the loop tells it.
class FakeBackend final : public VirtualBackend {
 public:
  void showPaused(bool paused) override { shown.push_back(paused); }
  void perform(HostCommand command) override { performed.push_back(command); }
  TimeNs dueIn() const override { return due; }
  void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) override {
    timeouts.push_back(timeoutNs);
    VirtualBackend::wait(timeoutNs, events);
  }

  std::vector<bool> shown;
  std::vector<HostCommand> performed;
  std::vector<TimeNs> timeouts;
  TimeNs due = kNothingDue;
};

class HostLoopTest : public ::testing::Test {
 protected:
  HostLoopTest() { host.connect(screen, keyboard); }

  // The keys that reached the type-ahead buffer, as the codes they give.
  std::string typed() {
    std::string codes;
    for (KeyString key = keyboard.readKey(); !key.empty(); key = keyboard.readKey()) {
      codes += static_cast<char>(key.last());
    }
    return codes;
  }

  FakeBackend backend;
  PausableClock clock{[this] { return backend.time(); }};
  ToneLog sink;
  ManualStick stick;
  LoopHost host{backend, HostParts{clock, sink, stick}};
  TextScreen screen;
  Keyboard keyboard;
};

host_event::Key key(char letter) { return {KeyPress{KeyKind::letter, std::uint8_t(letter)}}; }
host_event::Key digit(char code) { return {KeyPress{KeyKind::character, std::uint8_t(code)}}; }
host_event::Command command(HostCommand what) { return {what}; }
// Esc is the hosts' pause key, which the game never gives a meaning.
const host_event::Key esc = digit(27);

// Each case: events at moments of real time, taken in as they come; then where things stand
// at 1000 ms of real time.
TEST_F(HostLoopTest, PausesFromTheEventStream) {
  struct Step {
    TimeNs atMs;
    HostEvent event;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool paused;
    TimeNs gameMs;     // the game's clock at 1000 ms of real time
    std::string keys;  // the codes that reached the game (letters are lower case here)
  };
  const std::vector<Case> cases = {
      {"keys reach the game", {{100, digit('1')}, {200, key('k')}}, false, 1000, "1k"},
      {"P steers like the down arrow: it reaches the game in either case",
       {{100, key('p')}, {200, host_event::Key{KeyPress{KeyKind::letter, 'p', true}}}},
       false,
       1000,
       "pp"},
      {"Esc pauses and the game never sees it; the keys meanwhile are dropped",
       {{100, esc}, {200, digit('1')}},
       true,
       100,
       ""},
      {"a second Esc goes on",
       {{100, esc}, {200, digit('1')}, {400, esc}, {500, digit('2')}},
       false,
       700,
       "2"},
      {"an Esc held down repeats nothing",
       {{100, esc}, {150, host_event::Key{esc.press, true}}},
       true,
       100,
       ""},
      {"the Pause key pauses and a click goes on",
       {{100, command(HostCommand::togglePause)}, {300, command(HostCommand::resume)}},
       false,
       800,
       ""},
      {"the focus lost pauses until Esc, not until the focus is back",
       {{100, host_event::Focus{false}}, {200, host_event::Focus{true}}, {600, esc}},
       false,
       500,
       ""},
      {"hidden pauses while hidden",
       {{100, host_event::Visibility{false}}, {350, host_event::Visibility{true}}},
       false,
       750,
       ""},
      {"a paused picture shown again stays paused",
       {{100, esc}, {200, host_event::Visibility{false}}, {300, host_event::Visibility{true}}},
       true,
       100,
       ""},
      {"resizes and connected sticks change nothing",
       {{100, host_event::Resize{}}, {200, host_event::Stick{true}}},
       false,
       1000,
       ""},
  };
  for (const Case& c : cases) {
    FakeBackend caseBackend;
    PausableClock caseClock{[&caseBackend] { return caseBackend.time(); }};
    ToneLog caseSink;
    LoopHost loop{caseBackend, HostParts{caseClock, caseSink, stick}};
    Keyboard caseKeys;
    loop.connect(screen, caseKeys);
    for (const Step& step : c.steps) {
      caseBackend.moveTo(ms(step.atMs));
      caseBackend.sendAt(ms(step.atMs), step.event);
      loop.pollInput();
    }
    caseBackend.moveTo(ms(1000));
    loop.pollInput();
    EXPECT_EQ(loop.paused(), c.paused) << c.what;
    EXPECT_EQ(caseSink.paused, c.paused) << c.what << ": the sound";
    EXPECT_EQ(caseClock.now(), ms(c.gameMs)) << c.what << ": the game's clock";
    std::string codes;
    for (KeyString read = caseKeys.readKey(); !read.empty(); read = caseKeys.readKey()) {
      codes += static_cast<char>(read.last() | 0x20);
    }
    EXPECT_EQ(codes, c.keys) << c.what;
    if (!caseBackend.shown.empty()) {
      EXPECT_EQ(caseBackend.shown.back(), c.paused) << c.what;
    }
  }
}

TEST_F(HostLoopTest, AWaitAcrossAPauseEndsOnTheGamesClock) {
  backend.sendAt(ms(100), esc);
  backend.sendAt(ms(400), esc);
  host.waitUntil(ms(500), false);
  EXPECT_EQ(host.now(), ms(500));
  EXPECT_EQ(backend.time(), ms(800));  // 300 ms of it stood still
  EXPECT_EQ(backend.shown, (std::vector<bool>{true, false}));
}

TEST_F(HostLoopTest, AKeyEndsAWaitThatAKeyMayEndButNoOther) {
  backend.sendAt(ms(100), digit('1'));
  host.waitUntil(ms(500), true);
  EXPECT_EQ(host.now(), ms(100));
  backend.sendAt(ms(200), digit('2'));
  host.waitUntil(ms(500), false);
  EXPECT_EQ(host.now(), ms(500));
  EXPECT_EQ(typed(), "12");
}

TEST_F(HostLoopTest, TheBackendIsWokenWhenItsOwnThingIsDue) {
  backend.due = ms(30);
  host.waitUntil(ms(100), false);
  // A look at what has come, then sleeps no longer than the backend's due time.
  ASSERT_GE(backend.timeouts.size(), 2U);
  EXPECT_EQ(backend.timeouts[0], 0);
  EXPECT_EQ(backend.timeouts[1], ms(30));
  EXPECT_EQ(host.now(), ms(100));
}

TEST_F(HostLoopTest, CommandsThatAreTheHostsOwnGoToIt) {
  backend.sendAt(0, command(HostCommand::toggleFullScreen));
  backend.sendAt(0, command(HostCommand::savePicture));
  host.pollInput();
  EXPECT_EQ(backend.performed,
            (std::vector<HostCommand>{HostCommand::toggleFullScreen, HostCommand::savePicture}));
  EXPECT_FALSE(host.paused());
}

// A stick that answers until `goneFrom` and again from `backAt`, in real time.
class ReturningStick final : public StickSource {
 public:
  ReturningStick(const FakeBackend& backend, TimeNs goneFrom, TimeNs backAt)
      : backend_(backend), goneFrom_(goneFrom), backAt_(backAt) {}
  StickReading sample() override {
    StickReading reading;
    if (backend_.time() < goneFrom_ || backend_.time() >= backAt_)
      reading.counts = {35, 50, -1, -1};
    return reading;
  }

 private:
  const FakeBackend& backend_;
  TimeNs goneFrom_;
  TimeNs backAt_;
};

// The game samples the stick in play; a stick that stops answering pauses the game at the
// next wait, and the loop looks for it every so often while paused.
TEST_F(HostLoopTest, AStickPulledOutPausesUntilItComesBackOrAKeyIsPressed) {
  for (const bool byKey : {false, true}) {
    FakeBackend caseBackend;
    PausableClock caseClock{[&caseBackend] { return caseBackend.time(); }};
    ReturningStick caseStick(caseBackend, ms(5), byKey ? kNothingDue : ms(1000));
    LoopHost loop{caseBackend, HostParts{caseClock, sink, caseStick}};
    Keyboard caseKeys;
    loop.connect(screen, caseKeys);
    EXPECT_NE(loop.stick().sample().counts[0], StickReading::kAxisSilent);
    caseBackend.moveTo(ms(5));
    EXPECT_EQ(loop.stick().sample().counts[0], StickReading::kAxisSilent);
    if (byKey) caseBackend.sendAt(ms(1000), digit('1'));
    loop.waitUntil(ms(100), false);
    const char* what = byKey ? "a key" : "the stick back";
    EXPECT_FALSE(loop.paused()) << what;
    EXPECT_EQ(caseClock.now(), ms(100)) << what;
    // Paused from 5 ms: by the key at 1000 ms, or found back at the look at 1005 ms.
    EXPECT_EQ(caseBackend.time(), byKey ? ms(1095) : ms(1100)) << what;
    EXPECT_EQ(caseKeys.waiting(), 0U) << "the key that ends the pause is the host's";
    EXPECT_EQ(caseBackend.shown, (std::vector<bool>{true, false})) << what;
  }
}

TEST_F(HostLoopTest, AStickThatIsNotBeingReadPausesNothing) {
  backend.sendAt(ms(10), host_event::Stick{false});
  host.waitUntil(ms(100), false);
  EXPECT_EQ(host.now(), ms(100));
  EXPECT_FALSE(host.paused());
}

TEST_F(HostLoopTest, ARunEndedFromOutsideIsThrownWithTheSoundStopped) {
  backend.sendAt(ms(100), esc);
  backend.sendAt(ms(200), RunEnded{RunEnded::How::signal, 15});
  try {
    host.waitUntil(ms(1000), false);
    FAIL() << "the wait went on";
  } catch (const RunEnded& end) {
    EXPECT_EQ(end, (RunEnded{RunEnded::How::signal, 15}));
  }
  EXPECT_EQ(sink.stops, 1);
  EXPECT_TRUE(sink.paused) << "a paused speaker stays paused, woken for nothing";
}

}  // namespace
}  // namespace glix::testing
