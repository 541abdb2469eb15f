/*
 * Runs the game on a virtual host and carries out the script from inside the game's own waits. A
 * presented screen, a poll or a starting tick calls checkpoint, which executes commands until one
 * must wait, then lets the game go on. The script's end and its failures leave the game as
 * exceptions, which run turns into exit statuses: 0 for success, 1 for a failed wait, 2 for a
 * failed replay, picture or video; a run-time error of the game gives 3. If the game ends first,
 * finishAfterEnd works through the remaining lines.
 */
#include "tools/simulator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "console/machine/console.h"
#include "console/machine/cp437.h"
#include "game/flow.h"
#include "platform/video/video_error.h"
#include "runs/run_game.h"

namespace glix::sim {

namespace {

// How long `until` and `ticks` wait for what they expect before giving up.
constexpr TimeNs kGiveUpNs = 600LL * 1000 * kNsPerMs;

// `length` after `from`, or the end of the clock: a game waiting for ever has reached it.
TimeNs after(TimeNs from, TimeNs length) {
  constexpr TimeNs kNever = std::numeric_limits<TimeNs>::max();
  // Compared by subtraction, since from + length could overflow. With `from` already at the end of
  // the clock the room left is 0, so no length fits and the result is kNever.
  return length < kNever - from ? from + length : kNever;
}

TimeNs msLength(double milliseconds) {
  return static_cast<TimeNs>(std::llround(milliseconds * static_cast<double>(kNsPerMs)));
}

// The game's 40 columns. The screen goes back to 80 columns as the program ends; the
// printed picture keeps its shape all the same.
constexpr int kPrintedColumns = 40;

// Whole numbers without a decimal point, others in the shortest exact form.
std::string plainNumber(double value) {
  char text[64];
  std::to_chars_result result{};
  // 3.0 gives "3" and 0.5 gives "0.5". The limit of 1e15 keeps the fixed form to 15 digits, well
  // inside the buffer; infinities and NaN take the other branch.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
  } else {
    result = std::to_chars(text, text + sizeof text, value);
  }
  return std::string(text, result.ptr);
}

std::string screenRowText(const TextScreen& screen, int row) {
  std::string line;
  for (int column = 0; column < kPrintedColumns; ++column) {
    appendGlyphUtf8(line, screen.cell({column, row}).character);
  }
  return line;
}

}  // namespace

std::string screenText(const TextScreen& screen) {
  std::string text;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    text += screenRowText(screen, row);
    text += '\n';
  }
  return text;
}

Simulator::Simulator(std::vector<ScriptLine> script, std::ostream& out, TimeNs waitCountNs)
    : script_(std::move(script)), out_(out), waitCountNs_(waitCountNs) {
  host_.backend().driveWith(this);
}

int Simulator::run() {
  RunDescription description;
  description.waitCountNs = waitCountNs_;
  description.observer = this;
  GameRun run(host_, description);
  // Taken from the local `run`, so it must not be used after this method returns. Until this line
  // the hooks find it null, which checkpoint and dueIn allow for.
  game_ = &run.game();
  programRunning_ = true;
  RunResult result;
  try {
    result = run.run();
  } catch (const ScriptDone&) {
    // An exception thrown inside a handler does not reach the handlers beside it, so a failure to
    // finish the video needs a try of its own.
    try {
      finishVideo();
    } catch (const ScriptFailed& failed) {
      out_.flush();
      return failed.status;
    }
    out_.flush();
    return 0;
  } catch (const ScriptFailed& failed) {
    out_.flush();
    return failed.status;
  } catch (const VideoError& error) {
    return videoFailed(error);
  }
  const bool replayEnded = result.end == RunEnd::replayCut;
  // A cut replay still counts as an ending: the remaining lines run and the status can be 0, with
  // this message in place of "ended".
  if (replayEnded) out_ << "replay: " << result.cutShort << "\n";
  if (result.end == RunEnd::replayRefused) return replayFailed(*result.refusal);
  if (result.end == RunEnd::endedFromOutside) throw *result.endedFromOutside;
  programRunning_ = false;
  if (replay_ != nullptr && !replayEnded) {
    // The program ended by itself with recorded input left over, so the recording does not fit
    // this run. Being tested before the run-time error, this gives status 2 even where the game
    // also failed.
    if (const auto unread = replay_->unreadInput()) return replayFailed(*unread);
  }
  if (result.end == RunEnd::error) {
    out_ << errorMessage(result.outcome.errorCode, result.outcome.errorLocation) << "\n";
    out_.flush();
    return 3;
  }
  if (!replayEnded) out_ << "ended\n";
  try {
    // The video ends with the program, as the window does.
    finishVideo();
    finishAfterEnd();
  } catch (const ScriptFailed& failed) {
    out_.flush();
    return failed.status;
  } catch (const VideoError& error) {
    return videoFailed(error);
  }
  out_.flush();
  return 0;
}

int Simulator::videoFailed(const VideoError& error) {
  out_ << "glix-sim: " << error.what() << "\n";
  video_.reset();
  out_.flush();
  return 2;
}

void Simulator::presented(const TextScreen&) { checkpoint(false); }

TimeNs Simulator::dueIn() const {
  // While a run-time error ends the program the script stands still (see checkpoint), so its
  // moment, once past, would hold every wait at zero and the clock would never reach the end
  // of the tones still queued.
  if (game_ != nullptr && game_->console.failing()) return kNothingDue;
  // The moment the script waits for, or the moment it gives up waiting.
  if (waiting_ == Waiting::time) return std::max<TimeNs>(targetTime_ - now(), 0);
  // The text or the moves may come sooner; the time left until giving up is only the latest moment
  // at which the script must be asked again.
  if (waiting_ == Waiting::text || waiting_ == Waiting::moves) {
    return std::max<TimeNs>(timeoutAt_ - now(), 0);
  }
  return kNothingDue;
}

void Simulator::tickStarting() { checkpoint(true); }

void Simulator::toneRequested(float frequency, float lengthClockTicks) {
  tones_.push_back(ToneRequest{frequency, lengthClockTicks});
}

bool Simulator::satisfied(bool atTickStart) {
  switch (waiting_) {
    case Waiting::nothing: return true;
    case Waiting::time: return now() >= targetTime_;
    // Only tickStarting passes true, so `ticks` ends at the start of a tick and not in the middle
    // of one. `ticks 0` therefore waits for the next start, unless it is read at one.
    case Waiting::moves: return atTickStart && moves_ >= targetMoves_;
    case Waiting::text: return screenShows(targetText_);
  }
  return true;
}

void Simulator::checkpoint(bool atTickStart) {
  // While a run-time error ends the program, the script waits for it.
  if (game_ == nullptr || game_->console.failing()) return;
  // Commands that need no wait run one after another within this call, and an `until` whose text
  // is already on the screen passes at once too.
  for (;;) {
    if (!satisfied(atTickStart)) {
      if ((waiting_ == Waiting::text || waiting_ == Waiting::moves) && now() >= timeoutAt_) {
        out_ << "glix-sim: line " << waitingLine_ << ": "
             << (waiting_ == Waiting::text ? "the screen did not show \"" + targetText_ + "\""
                                           : std::string("the worm did not make its moves"))
             << " within 600 s\n";
        throw ScriptFailed{1};
      }
      return;
    }
    waiting_ = Waiting::nothing;
    // Tested only when the last wait is over, so a closing `run 500` gets its full 500 ms before
    // the exception ends the game.
    if (next_ == script_.size()) throw ScriptDone{};
    const ScriptLine& line = script_[next_++];
    waitingLine_ = line.number;
    execute(line.command);
  }
}

// Only `run`, `ticks` and `until` set waiting_; after any other command checkpoint goes straight
// on to the next line.
void Simulator::execute(const Command& command) {
  if (const auto* typed = std::get_if<TypeKeys>(&command)) {
    for (const KeyPress& key : typed->keys) host_.keyboard()->press(key);
  } else if (const auto* runFor = std::get_if<RunFor>(&command)) {
    waiting_ = Waiting::time;
    targetTime_ = after(now(), msLength(runFor->milliseconds));
  } else if (const auto* ticks = std::get_if<RunTicks>(&command)) {
    waiting_ = Waiting::moves;
    // Counted from the moves made so far: `ticks 3` after 10 moves waits for 13.
    targetMoves_ = moves_ + ticks->moves;
    timeoutAt_ = after(now(), kGiveUpNs);
  } else if (const auto* until = std::get_if<RunUntil>(&command)) {
    waiting_ = Waiting::text;
    targetText_ = until->text;
    timeoutAt_ = after(now(), kGiveUpNs);
  } else if (const auto* stickCommand = std::get_if<SetStick>(&command)) {
    if (stickCommand->axes) {
      host_.manualStick().set(stickCommand->axes->first, stickCommand->axes->second);
    } else {
      host_.manualStick().remove();
    }
  } else if (const auto* set = std::get_if<SetField>(&command)) {
    game_->state.*(findNumericField(set->field)->member) = set->value;
  } else if (std::holds_alternative<PrintScreen>(command)) {
    printScreen();
  } else if (std::holds_alternative<PrintAttrs>(command)) {
    printAttrs();
  } else if (std::holds_alternative<PrintState>(command)) {
    printState();
  } else if (std::holds_alternative<PrintTones>(command)) {
    printTones();
  } else if (const auto* replay = std::get_if<ReplayFile>(&command)) {
    startReplay(*replay);
  } else if (std::holds_alternative<PrintTime>(command)) {
    out_ << plainNumber(static_cast<double>(now()) / static_cast<double>(kNsPerMs)) << "\n";
  } else if (const auto* picture = std::get_if<SavePicture>(&command)) {
    savePicture(picture->path);
  } else if (const auto* video = std::get_if<SaveVideo>(&command)) {
    startVideo(video->path);
  }
}

void Simulator::finishAfterEnd() {
  // The program has ended: time still passes for `run`, but nothing else happens.
  while (next_ < script_.size()) {
    const ScriptLine& line = script_[next_++];
    waitingLine_ = line.number;
    if (const auto* runFor = std::get_if<RunFor>(&line.command)) {
      host_.backend().moveTo(after(now(), msLength(runFor->milliseconds)));
    } else if (const auto* until = std::get_if<RunUntil>(&line.command)) {
      if (!screenShows(until->text)) {
        out_ << "glix-sim: line " << line.number << ": the program has ended and the screen"
             << " does not show \"" << until->text << "\"\n";
        throw ScriptFailed{1};
      }
    } else if (!std::holds_alternative<RunTicks>(line.command)) {
      // `ticks` is passed over, since no more moves can come; the commands that get here need no
      // wait.
      execute(line.command);
    }
  }
}

bool Simulator::screenShows(const std::string& text) {
  const TextScreen& shown = game_->console.screen();
  // A waiting `until` asks at each checkpoint, so the text is built again only when the revision
  // has changed.
  if (shown.revision() != shownRevision_) {
    shownRevision_ = shown.revision();
    shownText_ = screenText(shown);
  }
  // Row by row: a text never counts as shown across the end of a row.
  std::size_t at = shownText_.find(text);
  while (at != std::string::npos) {
    const std::size_t rowEnd = shownText_.find('\n', at);
    // With 40 one-byte glyphs the first row ends at 40: a four-byte text found at 36 just fits,
    // since 40 >= 36 + 4. Positions are bytes, not columns, because a glyph can take several bytes
    // in UTF-8.
    if (rowEnd >= at + text.size()) return true;
    at = shownText_.find(text, at + 1);
  }
  return false;
}

void Simulator::printScreen() { out_ << screenText(game_->console.screen()); }

void Simulator::printAttrs() {
  static constexpr char kHex[] = "0123456789abcdef";
  const TextScreen& shown = game_->console.screen();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    std::string line;
    for (int column = 0; column < kPrintedColumns; ++column) {
      const std::uint8_t attribute = shown.cell({column, row}).attribute;
      if (column > 0) line += ' ';
      // High half first: attribute 0x1E prints as "1e".
      line += kHex[attribute >> 4];
      line += kHex[attribute & 0x0F];
    }
    out_ << line << "\n";
  }
}

void Simulator::printState() {
  const GameState& state = game_->state;
  for (const NumericField& field : numericFields()) {
    out_ << field.name << ' ' << plainNumber(static_cast<double>(state.*field.member)) << "\n";
  }
  out_ << "body";
  for (std::size_t i = 0; i < state.bodyColumns.size(); ++i) {
    // Through uint8_t so that no value prints as negative, then to int so that it prints as a
    // number and not as a character.
    out_ << ' ' << static_cast<int>(static_cast<std::uint8_t>(state.bodyColumns[i])) << ','
         << static_cast<int>(static_cast<std::uint8_t>(state.bodyRows[i]));
  }
  out_ << "\n";
}

void Simulator::printTones() {
  for (const ToneRequest& tone : tones_) {
    out_ << plainNumber(static_cast<double>(tone.frequency)) << ' '
         << plainNumber(static_cast<double>(tone.length)) << "\n";
  }
  // Each `tones` thus prints only what was requested since the one before.
  tones_.clear();
}

}  // namespace glix::sim
