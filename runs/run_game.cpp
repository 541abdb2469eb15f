/*
 * Runs the game once on a given host and turns its ending into a RunResult, except for a foreign
 * exception, which passes through. GameRun's constructor joins the console to a replay or a
 * recorder, and run() then drives the program while a GameTally watches its phases and writes the
 * games into the result as they go. A recorder, if there is one, is finished before run() is left.
 * A replay is asked for unread input only once the program has ended by itself.
 */
#include "runs/run_game.h"

#include <cstring>
#include <stdexcept>

#include "game/title.h"

namespace glix {

namespace {

// FNV-1a over the values' bytes: a fingerprint to tell plays apart, not a secret.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
void mixByte(std::uint64_t& hash, std::uint8_t byte) {
  hash ^= byte;
  hash *= 0x100000001b3ULL;
}
void mix(std::uint64_t& hash, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Low byte first by shifting, so the order does not hang on how the machine stores the number;
  // 1.0f (0x3f800000) goes in as 00, 00, 80, 3f.
  for (int shift = 0; shift < 32; shift += 8) mixByte(hash, (bits >> shift) & 0xffU);
}
// Where the mushrooms are: what the game drew at random for it.
void mixScreen(std::uint64_t& hash, const TextScreen& screen) {
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < screen.width(); ++column) {
      mixByte(hash, screen.cell({column, row}).character);
    }
  }
}

// Follows the games of a run through its hand-overs: one entry per game begun, kept up to
// date after every phase, so that a run stopped in the middle of a game shows that game as
// far as it went.
class GameTally final : public PhaseWatch {
 public:
  GameTally(const Game& game, std::vector<PlayedGame>& games) : game_(game), games_(games) {}

  void phaseStarting(Phase phase) override {
    // Set before the end phase runs, so phaseRan no longer mixes that phase into the fingerprint,
    // though it still updates score and room.
    if (phase == Phase::gameOver && !games_.empty()) games_.back().finished = true;
  }

  void phaseRan(Phase phase) override {
    const GameState& state = game_.state;
    if (phase == Phase::newGame) {
      PlayedGame begun;
      begun.skill = chosenSkill(state);
      begun.joystick = state.controlMode == controlBy::joystick;
      begun.playFingerprint = kFnvOffset;
      games_.push_back(begun);
    }
    // Phases that run before the first newGame belong to no game.
    if (games_.empty()) return;
    PlayedGame& game = games_.back();
    game.score = state.score;
    game.room = state.room;
    if (!game.finished) {
      mix(game.playFingerprint, static_cast<float>(phase));
      for (const float value : {game.skill, state.controlMode, state.headX, state.headY,
                                state.heading, state.score, state.lives, state.room}) {
        mix(game.playFingerprint, value);
      }
      if (phase == Phase::beginRoom || phase == Phase::eatMushroom) {
        mixScreen(game.playFingerprint, game_.console.screen());
      }
    }
  }

 private:
  const Game& game_;
  std::vector<PlayedGame>& games_;
};

RecordingEnd recordingEndOf(const RunEnded& ended) {
  switch (ended.how) {
    case RunEnded::How::closed: return RecordingEnd::closed;
    case RunEnded::How::hungUp:
    case RunEnded::How::displayLost: return RecordingEnd::failure;
    case RunEnded::How::signal: return RecordingEnd::signal;
  }
  return RecordingEnd::failure;
}

}  // namespace

std::optional<PlayedGame> RunResult::bestGame() const {
  std::optional<PlayedGame> best;
  for (const PlayedGame& game : games) {
    // Strictly greater keeps the earlier game on a tie: of scores 5, 9, 9 the second game is
    // returned.
    if (!best || game.score > best->score) best = game;
  }
  return best;
}

GameRun::GameRun(Host& host, const RunDescription& description)
    : host_(host),
      recorder_(description.recorder),
      console_(host),
      game_(console_, description.observer) {
  if (description.replay != nullptr && description.recorder != nullptr) {
    throw std::logic_error("a run records or replays, never both");
  }
  console_.timing().setWaitCountNs(description.waitCountNs);
  if (description.replay != nullptr) {
    replay_.emplace(*description.replay, host_);
    console_.replayFrom(&*replay_);
  }
  if (recorder_ != nullptr) {
    // The recorder's clock starts here, while lengthNs counts from the call of run().
    recorder_->startClock(host_.now());
    console_.recordTo(recorder_);
  }
}

RunResult GameRun::run() {
  RunResult result;
  const TimeNs startNs = host_.now();
  // The recording is complete on every way out, and says which it was.
  auto finish = [this](RecordingEnd how, int signal = 0) {
    if (recorder_ != nullptr) recorder_->finish(how, host_.now(), signal);
  };
  // The tally writes straight into the result, so the games so far are there when an exception
  // ends the run.
  GameTally tally(game_, result.games);
  try {
    result.outcome = runProgram(game_, &tally);
    result.end = result.outcome.failed ? RunEnd::error : RunEnd::quit;
    finish(result.outcome.failed ? RecordingEnd::error : RecordingEnd::quit);
    if (replay_) {
      // The program ended, but the recording holds more than the game read: that replaces the quit
      // or error set above.
      if (auto unread = replay_->unreadInput()) {
        result.end = RunEnd::replayRefused;
        result.refusal = std::move(unread);
      }
    }
  } catch (const ReplayEnded& ended) {
    // No finish() here or in the next handler, since a run with a replay has no recorder.
    result.end = RunEnd::replayCut;
    result.cutShort = ended.why;
  } catch (const ReplayMismatch& mismatch) {
    result.end = RunEnd::replayRefused;
    result.refusal = mismatch.error;
  } catch (const RunEnded& ended) {
    finish(recordingEndOf(ended), ended.how == RunEnded::How::signal ? ended.signal : 0);
    result.end = RunEnd::endedFromOutside;
    result.endedFromOutside = ended;
  } catch (...) {
    finish(RecordingEnd::failure);
    throw;
  }
  result.lengthNs = host_.now() - startNs;
  return result;
}

RunResult runGame(Host& host, const RunDescription& description) {
  return GameRun(host, description).run();
}

}  // namespace glix
