#include "console/host_loop/host_loop.h"

#include <algorithm>

#include "console/machine/text_screen.h"

namespace glix {

namespace {

bool anyAxisAnswers(const StickReading& reading) {
  return std::any_of(reading.counts.begin(), reading.counts.end(),
                     [](int count) { return count != StickReading::kAxisSilent; });
}

// Visits a variant with one lambda per alternative.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace

StickReading LoopHost::StickWatch::sample() {
  const StickReading reading = source_.sample();
  const bool answers = anyAxisAnswers(reading);
  if (answered && !answers) went = true;
  answered = answers;
  return reading;
}

LoopHost::LoopHost(HostBackend& backend, HostParts parts)
    : backend_(backend), clock_(parts.clock), audio_(parts.audio), stickWatch_(parts.stick) {}

void LoopHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  for (bool first = true;; first = false) {
    if (screen_ != nullptr) {
      events_.clear();
      backend_.present(*screen_, events_);
      for (const HostEvent& event : events_) take(event);
    }
    // Whatever has come is taken in, even by a wait already due; after the picture, so that
    // a pause it brings shows the moment where the game stands.
    if (first) takeEvents(0);
    TimeNs timeout = kNothingDue;
    if (!paused()) {
      if (wakeOnKey && keyboard_ != nullptr && keyboard_->hasKey()) return;
      const TimeNs current = clock_.now();
      if (current >= deadline) return;
      timeout = deadline - current;
    } else if (pause_.stickGone) {
      timeout = kStickLookNs;
    }
    takeEvents(std::min(timeout, std::max<TimeNs>(backend_.dueIn(), 0)));
    if (pause_.stickGone) lookForStick();
  }
}

void LoopHost::pollInput() { takeEvents(0); }

void LoopHost::takeEvents(TimeNs timeoutNs) {
  events_.clear();
  backend_.wait(timeoutNs, events_);
  for (const HostEvent& event : events_) take(event);
  noticeStickGone();
}

void LoopHost::noticeStickGone() {
  if (!stickWatch_.went) return;
  stickWatch_.went = false;
  if (pauseWhenStickGoes_) change(PauseInput::stickGone);
}

void LoopHost::take(const HostEvent& event) {
  std::visit(Overloaded{
                 [this](const host_event::Key& key) { takeKey(key); },
                 [this](const host_event::Command& command) {
                   if (command.command == HostCommand::togglePause) {
                     change(PauseInput::toggle);
                   } else if (command.command == HostCommand::resume) {
                     change(PauseInput::resume);
                   } else {
                     backend_.perform(command.command);
                   }
                 },
                 [this](const host_event::Focus& focus) {
                   change(focus.gained ? PauseInput::focusGained : PauseInput::focusLost);
                 },
                 [this](const host_event::Visibility& visibility) {
                   change(visibility.shown ? PauseInput::shown : PauseInput::hidden);
                 },
                 [](const host_event::Resize&) {},
                 [this](const host_event::Stick& stick) {
                   // Only a stick that the game is reading can leave it without control.
                   if (!stick.connected && stickWatch_.answered && pauseWhenStickGoes_) {
                     change(PauseInput::stickGone);
                   }
                   if (stick.connected) change(PauseInput::stickBack);
                 },
                 [this](const RunEnded& end) {
                   // The sound ends with the run rather than playing on after it; a paused
                   // speaker stays paused, its tones dropped all the same.
                   audio_.stopAll();
                   throw end;
                 },
             },
             event);
}

void LoopHost::takeKey(const host_event::Key& key) {
  if (isPauseKey(key.press)) {
    // Held down, Esc would pause and go on by turns.
    if (!key.repeat) change(PauseInput::toggle);
    return;
  }
  // Keys pressed while the game stands still would act on a moment that does not move.
  const bool wasPaused = paused();
  change(PauseInput::otherKey);
  if (!wasPaused && keyboard_ != nullptr) keyboard_->press(key.press);
}

void LoopHost::change(PauseInput input) {
  const bool was = pause_.paused();
  pause_ = nextPause(pause_, input);
  if (pause_.paused() == was) return;
  clock_.setPaused(pause_.paused());
  audio_.setPaused(pause_.paused());
  backend_.showPaused(pause_.paused());
}

void LoopHost::lookForStick() {
  // Sampled past the game: what the game reads is sampled afresh when it reads again.
  if (anyAxisAnswers(stickWatch_.source().sample())) {
    stickWatch_.answered = true;
    change(PauseInput::stickBack);
  }
}

}  // namespace glix
