#include "board_recordings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/machine/console.h"
#include "console/recording/recording.h"
#include "game/flow.h"
#include "tools/path_finding_player.h"

namespace glix::board_testing {

namespace {

// Steers by the path-finding player, or never.
class BoardPlayer final : public sim::PathFindingPlayer {
 public:
  explicit BoardPlayer(bool steers) : steers_(steers) {}
  void tickStarting() override {
    if (steers_) PathFindingPlayer::tickStarting();
  }

 private:
  bool steers_;
};

constexpr TimeNs kSkillAfterNs = 1'500'000'000;
constexpr TimeNs kControlsAfterNs = 1'900'000'000;

// Keys typed before a prompt wait for it; "late" types them while the skill prompt waits,
// which draws a random number at every look for a key, so its mushrooms come elsewhere.
constexpr TimeNs kLateSkillNs = 4'000'000'000;
constexpr TimeNs kLateControlsNs = 4'400'000'000;

std::string play(bool steers, int games, TimeNs waitCountNs, bool cutInRoom2, bool late = false) {
  BoardPlayer player(steers);
  player.typeAt(late ? kLateSkillNs : kSkillAfterNs, KeyPress{KeyKind::character, '1'});
  player.typeAt(late ? kLateControlsNs : kControlsAfterNs, KeyPress{KeyKind::letter, 'k'});
  Console console(player);
  console.timing().setWaitCountNs(waitCountNs);
  char path[] = "/tmp/glix-board-recording-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  {
    RecordingWriter writer(FileDescriptor(fd), waitCountNs);
    writer.startClock(player.now());
    console.recordTo(&writer);
    Game game(console, &player);
    player.game = &game;
    Phase phase = Phase::startProgram;
    while (phase != Phase::ended) {
      if (cutInRoom2 && game.state.room == 2) {
        writer.finish(RecordingEnd::signal, player.now(), 2);
        break;
      }
      // At the end screen: Space and a difficult game by the keyboard, or Q.
      if (phase == Phase::chooseReplay && --games > 0) {
        player.type(KeyPress{KeyKind::character, ' '});
        player.typeAt(player.time() + kSkillAfterNs, KeyPress{KeyKind::character, '2'});
        player.typeAt(player.time() + kControlsAfterNs, KeyPress{KeyKind::letter, 'k'});
      } else if (phase == Phase::chooseReplay) {
        player.type(KeyPress{KeyKind::letter, 'q'});
      }
      phase = runPhase(game, phase);
    }
    if (phase == Phase::ended) writer.finish(RecordingEnd::quit, player.now());
  }
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  ::unlink(path);
  return text.str();
}

}  // namespace

std::string boardRecording(std::string_view kind) {
  if (kind == "whole") return play(true, 1, kDefaultWaitCountNs, false);
  if (kind == "lost") return play(false, 1, kDefaultWaitCountNs, false);
  // Played as "lost" to its end screen, its first game would be the same play.
  if (kind == "twice") return play(false, 2, kDefaultWaitCountNs, false, true);
  if (kind == "cut") return play(true, 1, kDefaultWaitCountNs, true);
  if (kind == "slow") return play(false, 1, 2 * kDefaultWaitCountNs, false);
  return {};
}

}  // namespace glix::board_testing
