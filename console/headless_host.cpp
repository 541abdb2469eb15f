/*
 * Runs a game on a virtual clock that a wait moves on at once, with keystrokes from a queue sorted
 * by time. Polls and waits both deliver the keys that are due.
 */
#include "console/headless_host.h"

#include <algorithm>

namespace glix {

StickReading ManualStick::sample() {
  StickReading reading;
  if (axes_) {
    reading.counts[0] = axes_->first;
    reading.counts[1] = axes_->second;
  }
  return reading;
}

void HeadlessHost::typeAt(TimeNs at, KeyPress key) {
  const auto later = std::upper_bound(
      scheduled_.begin(), scheduled_.end(), at,
      [](TimeNs time, const ScheduledKey& scheduled) { return time < scheduled.at; });
  scheduled_.insert(later, ScheduledKey{at, key});
}

void HeadlessHost::deliverDueKeys() {
  while (!scheduled_.empty() && scheduled_.front().at <= now_ && keyboard_ != nullptr) {
    keyboard_->press(scheduled_.front().key);
    scheduled_.pop_front();
  }
}

void HeadlessHost::pollInput() { deliverDueKeys(); }

void HeadlessHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  deliverDueKeys();
  if (wakeOnKey && keyboard_ != nullptr && keyboard_->hasKey()) return;
  TimeNs until = deadline;
  if (wakeOnKey && !scheduled_.empty()) until = std::min(until, scheduled_.front().at);
  // With the clock at 50, a deadline of 100 and a key due at 70, a wakeable wait stops at 70. A
  // deadline already past leaves the clock alone.
  now_ = std::max(now_, until);
  deliverDueKeys();
}

}  // namespace glix
