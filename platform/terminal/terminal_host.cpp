#include "platform/terminal/terminal_host.h"

#include "platform/common/real_clock.h"
#include "platform/common/timespec_of.h"
#include "platform/common/titles.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

namespace glix {

namespace {

// Titles pushed on and popped off the terminal's title stack, so that the title the
// terminal had comes back where the terminal keeps one, and "GLIX" stands where it does not.
const std::string kPausedTitle = std::string("\x1b[22;2t\x1b]2;") + kPausedGameTitle + "\x07";
const std::string kRunningTitle = std::string("\x1b]2;") + kGameTitle + "\x07\x1b[23;2t";
constexpr std::string_view kPausedNote = "paused";

}  // namespace

TerminalHost::TerminalHost(TerminalSession& session, SignalWatch& signals, ColourDepth depth,
                           AmbiguousWidth ambiguous, HostParts parts, KeyBindings keys)
    : LoopHost(static_cast<HostBackend&>(*this), parts),
      session_(session),
      signals_(signals),
      renderer_(depth, ambiguous),
      size_(session.size()),
      terminal_(session.outputFd()),
      bindings_(std::move(keys)) {}

TerminalHost::~TerminalHost() {
  // What the terminal has not taken goes no more: the session gives the terminal back whole.
  terminal_.drop();
  if (paused_) session_.write(kRunningTitle);
}

void TerminalHost::redrawWhole() {
  renderer_.invalidate();
  redrawDue_ = true;
  noteShown_ = false;
}

bool TerminalHost::answerSignals(std::vector<HostEvent>& events) {
  if (const int signal = signals_.takeEnd(); signal != 0) {
    events.push_back(RunEnded{RunEnded::How::signal, signal});
    return false;
  }
  bool redraw = false;
  if (signals_.takeContinue()) {
    // Stopped by someone else: whoever had the terminal meanwhile may have changed it. The
    // screen is drawn afresh, so what waited for the terminal goes no more.
    terminal_.drop();
    pacing_.dropped(terminal_.bytesSent());
    (void)session_.resume();
    redraw = true;
  }
  // A stop noted after the last continue; or a terminal that another process group has,
  // the game having been started or continued in the background. The loop pauses the game
  // first; the next wait stops the process.
  if (const int stop = signals_.takeStop(); stop != 0 || !session_.entered()) {
    stopDue_ = stop != 0 ? stop : SIGTTOU;
    events.push_back(host_event::Visibility{false});
    visible_ = false;
  }
  const bool resized = signals_.takeResize();
  if (resized || redraw) {
    // A resize while the game was stopped went to whoever had the terminal then.
    size_ = session_.size();
    redrawWhole();
  }
  if (resized) events.push_back(host_event::Resize{});
  return true;
}

void TerminalHost::suspend() {
  // The game's moment is kept while the terminal is someone else's. Continued in the
  // background, it stops again until it has the terminal, as any program that needs the
  // terminal does.
  const int signal = stopDue_;
  stopDue_ = 0;
  terminal_.drop();  // drawn whole again on coming back
  pacing_.dropped(terminal_.bytesSent());
  session_.suspend();
  for (bool continued = signals_.stopProcess(signal); !session_.resume() && continued;) {
    continued = signals_.stopProcess(SIGTTOU);
  }
  size_ = session_.size();
  redrawWhole();
}

void TerminalHost::present(const TextScreen& screen, std::vector<HostEvent>& events) {
  if (stopDue_ != 0) return;
  terminal_.flush();
  pacing_.noteAnswers(decoder_.answersSeen());
  // A terminal that has not yet taken the last frame gets no new one, nor one that has more
  // on its way than it has answered for: once it has, the frame it gets is the screen as it
  // stands then.
  const bool due = redrawDue_ || screen.revision() != shownRevision_;
  if (due && !terminal_.waiting() && pacing_.frameWelcome(terminal_.bytesSent(), realClockNow())) {
    shownRevision_ = screen.revision();
    redrawDue_ = false;
    const Frame frame(screen);
    output_.clear();
    placement_ = placeScreen(size_, frame.width(), TextScreen::kRows);
    if (shownWidth_ != frame.width()) noteShown_ = false;
    shownWidth_ = frame.width();
    if (placement_) {
      renderer_.render(frame, *placement_, output_);
    } else {
      renderer_.renderTooSmall(size_, frame, output_);
    }
    terminal_.send(output_);
    const TimeNs now = realClockNow();
    if (pacing_.askAfterFrame(now)) {
      terminal_.send(AnswerPacing::kRequest);
      pacing_.asked(terminal_.bytesSent(), now);
    }
    // Nobody can play what nobody sees: the game waits until the screen fits again.
    tooSmall_ = !placement_;
  }
  if (paused_ && !noteShown_) writePausedNote(true);
  const bool visible = !tooSmall_;
  if (visible != visible_) {
    visible_ = visible;
    events.push_back(host_event::Visibility{visible});
  }
}

void TerminalHost::writePausedNote(bool shown) {
  noteShown_ = shown;
  if (!placement_) return;
  const int row = placement_->top + placement_->rows;
  if (row >= size_.rows) return;  // no row to spare: the title says it alone
  const int width = shownWidth_ * placement_->columnsPerCell;
  const int column = placement_->left + (width - static_cast<int>(kPausedNote.size())) / 2;
  // Saved and restored around the note: the cursor and the colours the renderer counts on.
  output_ =
      "\x1b"
      "7\x1b[" +
      std::to_string(row + 1) + ';' + std::to_string(column + 1) + "H\x1b[0m";
  output_ += shown ? kPausedNote : std::string_view("      ");
  output_ +=
      "\x1b"
      "8";
  terminal_.send(output_);
}

void TerminalHost::showPaused(bool paused) {
  paused_ = paused;
  terminal_.send(paused ? kPausedTitle : kRunningTitle);
  if (!paused && noteShown_) writePausedNote(false);
}

TimeNs TerminalHost::dueIn() const {
  // An Esc waiting out its silence must become a key even while the game sleeps on, and a
  // frame held back for an answer that does not come must go all the same.
  TimeNs due = decoder_.deadline();
  const TimeNs held = pacing_.heldUntil();
  if (held >= 0 && (due < 0 || held < due)) due = held;
  return due < 0 ? kNothingDue : std::max<TimeNs>(due - realClockNow(), 0);
}

void TerminalHost::wait(TimeNs timeoutNs, std::vector<HostEvent>& events) {
  if (!answerSignals(events)) return;
  if (stopDue_ != 0) {
    if (!events.empty()) return;  // the loop pauses the game first
    suspend();
    if (!answerSignals(events) || stopDue_ != 0) return;  // ended, or to stop again
    visible_ = !tooSmall_;
    events.push_back(host_event::Visibility{visible_});
    return;
  }
  readInput(timeoutNs, events);
  answerSignals(events);
}

void TerminalHost::readInput(TimeNs timeoutNs, std::vector<HostEvent>& events) {
  // While bytes wait for the terminal, room for them ends the wait too, and the loop shows
  // what it can.
  std::array<pollfd, 2> watched{pollfd{session_.inputFd(), POLLIN, 0},
                                pollfd{terminal_.watchFd(), POLLOUT, 0}};
  const pollfd& input = watched[0];
  const nfds_t watchedCount = terminal_.waiting() && terminal_.watchFd() >= 0 ? 2 : 1;
  const bool forever = timeoutNs == kNothingDue;
  const timespec timeout = timespecOf(forever ? 0 : std::max<TimeNs>(timeoutNs, 0));
  const int ready =
      ::ppoll(watched.data(), watchedCount, forever ? nullptr : &timeout, signals_.waitMask());
  if (ready > 0 && input.revents == 0) {
    // Only the output woke the wait (with room, or gone: a write then says which).
    terminal_.flush();
  } else if (ready > 0 && (input.revents & POLLIN) != 0) {
    std::array<char, 256> bytes{};
    const ssize_t count = ::read(session_.inputFd(), bytes.data(), bytes.size());
    if (count > 0) {
      decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)), realClockNow(),
                    keys_);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      events.push_back(RunEnded{RunEnded::How::hungUp});  // the terminal is gone
      return;
    }
  } else if (ready > 0) {
    events.push_back(RunEnded{RunEnded::How::hungUp});  // hung up or closed: nobody plays
    return;
  }
  decoder_.expire(realClockNow(), keys_);
  // Keys beyond the type-ahead buffer are lost, as on the machine the game knows.
  for (const KeyPress& key : keys_) events.push_back(host_event::Key{bindings_.apply(key)});
  keys_.clear();
}

}  // namespace glix
