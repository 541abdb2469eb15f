#include "platform/terminal/terminal_host.h"

#include "platform/common/timespec_of.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace glix {

TerminalHost::TerminalHost(TerminalSession& session, SignalWatch& signals, ColourDepth depth,
                           AmbiguousWidth ambiguous, PausableClock& clock)
    : session_(session),
      signals_(signals),
      clock_(clock),
      renderer_(depth, ambiguous),
      size_(session.size()) {}

TimeNs TerminalHost::now() const { return clock_.now(); }

void TerminalHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  for (;;) {
    answerSignals();
    present();
    if (paused()) {
      // Only a signal (a resize, a continue, the end) or input changes anything now.
      takeInput(-1);
      continue;
    }
    if (wakeOnKey && keyboard_ != nullptr && keyboard_->hasKey()) return;
    const TimeNs current = now();
    if (current >= deadline) return;
    TimeNs until = deadline;
    // An Esc waiting out its silence must become a key even while the game sleeps on.
    const TimeNs decoderDue = decoder_.deadline();
    if (decoderDue >= 0) until = std::min(until, std::max(decoderDue, current));
    takeInput(until - current);
  }
}

void TerminalHost::pollInput() {
  takeInput(0);
  answerSignals();
}

void TerminalHost::answerSignals() {
  if (const int signal = signals_.takeEnd(); signal != 0) throw EndedBySignal{signal};
  bool redraw = false;
  if (signals_.takeContinue()) {
    // Stopped by someone else: whoever had the terminal meanwhile may have changed it.
    (void)session_.resume();
    redraw = true;
  }
  // A stop noted after the last continue; or a terminal that another process group has,
  // the game having been started or continued in the background.
  if (const int stop = signals_.takeStop(); stop != 0 || !session_.entered()) {
    suspend(stop != 0 ? stop : SIGTTOU);
    redraw = true;
  }
  redraw = signals_.takeResize() || redraw;
  if (redraw) {
    // A resize while the game was stopped went to whoever had the terminal then.
    size_ = session_.size();
    renderer_.invalidate();
    redrawDue_ = true;
  }
}

void TerminalHost::suspend(int signal) {
  // The game's moment is kept while the terminal is someone else's.
  setPaused(true);
  session_.suspend();
  // Continued in the background, it stops again until it has the terminal, as any program
  // that needs the terminal does.
  for (bool continued = signals_.stopProcess(signal); !session_.resume() && continued;) {
    continued = signals_.stopProcess(SIGTTOU);
  }
  setPaused(tooSmall_);
}

void TerminalHost::setPaused(bool paused) {
  if (paused == clock_.paused()) return;
  clock_.setPaused(paused);
  audio_->setPaused(paused);
}

void TerminalHost::present() {
  if (screen_ == nullptr || (!redrawDue_ && screen_->revision() == shownRevision_)) return;
  shownRevision_ = screen_->revision();
  redrawDue_ = false;
  const Frame frame(*screen_);
  output_.clear();
  const auto placement = placeScreen(size_, frame.width(), TextScreen::kRows);
  if (placement) {
    renderer_.render(frame, *placement, output_);
  } else {
    renderer_.renderTooSmall(size_, frame, output_);
  }
  session_.write(output_);
  // Nobody can play what nobody sees: the game waits until the screen fits again.
  tooSmall_ = !placement;
  setPaused(tooSmall_);
}

void TerminalHost::takeInput(TimeNs timeoutNs) {
  pollfd input{session_.inputFd(), POLLIN, 0};
  const timespec timeout = timespecOf(std::max<TimeNs>(timeoutNs, 0));
  const int ready = ::ppoll(&input, 1, timeoutNs < 0 ? nullptr : &timeout, signals_.waitMask());
  if (ready > 0 && (input.revents & POLLIN) != 0) {
    std::array<char, 256> bytes{};
    const ssize_t count = ::read(session_.inputFd(), bytes.data(), bytes.size());
    if (count > 0) {
      decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)), now(), keys_);
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw EndedBySignal{SIGHUP};  // the terminal is gone
    }
  } else if (ready > 0) {
    throw EndedBySignal{SIGHUP};  // hung up or closed: nobody is left to play
  }
  decoder_.expire(now(), keys_);
  deliver();
}

void TerminalHost::deliver() {
  // Keys typed while the game stands still would act on a screen nobody sees.
  if (keyboard_ != nullptr && !paused()) {
    // Keys beyond the type-ahead buffer are lost, as on the machine the game knows.
    for (const KeyPress& key : keys_) keyboard_->press(key);
  }
  keys_.clear();
}

}  // namespace glix
