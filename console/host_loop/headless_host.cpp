/*
 * Gives the host loop virtual time, scheduled events and a stick set by hand. A wait first takes
 * the events already due; only when there are none does it move the clock, to the timeout or the
 * next event, whichever is earlier, and take what is due then. A driver, when set, hears of
 * screens, polls and tones.
 */
#include "console/host_loop/headless_host.h"

#include <algorithm>
#include <stdexcept>

namespace glix {

StickReading ManualStick::sample() {
  StickReading reading;
  if (axes_) {
    reading.counts[0] = axes_->first;
    reading.counts[1] = axes_->second;
  }
  return reading;
}

void VirtualBackend::sendAt(TimeNs at, HostEvent event) {
  const auto later =
      std::upper_bound(scheduled_.begin(), scheduled_.end(), at,
                       [](TimeNs time, const Scheduled& scheduled) { return time < scheduled.at; });
  // Goes in after events of the same moment, so those arrive in the order they were sent.
  scheduled_.insert(later, Scheduled{at, std::move(event)});
}

void VirtualBackend::moveTo(TimeNs time) {
  if (time <= time_) return;
  // Told before the clock changes, so a follower that asks for the time still gets the old one.
  if (follower_ != nullptr) follower_->clockMoving(time);
  time_ = time;
}

void VirtualBackend::present(const TextScreen& screen, std::vector<HostEvent>&) {
  if (driver_ != nullptr) driver_->presented(screen);
}

TimeNs VirtualBackend::dueIn() const { return driver_ != nullptr ? driver_->dueIn() : kNothingDue; }

void VirtualBackend::takeDue(std::vector<HostEvent>& events) {
  while (!scheduled_.empty() && scheduled_.front().at <= time_) {
    events.push_back(scheduled_.front().event);
    scheduled_.pop_front();
  }
}

void VirtualBackend::wait(TimeNs timeoutNs, std::vector<HostEvent>& events) {
  takeDue(events);
  if (!events.empty() || timeoutNs == 0) return;
  if (timeoutNs == kNothingDue && scheduled_.empty()) {
    // Paused with nothing left to come: on a virtual clock that would be for ever.
    throw std::logic_error("a virtual host waits for an event that never comes");
  }
  // The queue cannot be empty when there is no timeout, as that case threw above. At time 100, a
  // timeout of 50 and an event at 120 give 120.
  TimeNs until = timeoutNs == kNothingDue ? scheduled_.front().at : time_ + timeoutNs;
  if (!scheduled_.empty()) until = std::min(until, scheduled_.front().at);
  moveTo(until);
  takeDue(events);
}

HeadlessHost::HeadlessHost()
    : clock_([this] { return backend_.time(); }),
      tones_(toneLog_),
      loop_(backend_, HostParts{clock_, tones_, stick_}) {
  loop_.pauseWhenStickGoes(false);
}

void HeadlessHost::pollInput() {
  loop_.pollInput();
  if (VirtualDriver* driver = backend_.driver()) driver->polled();
}

void HeadlessHost::toneRequested(float frequency, float lengthClockTicks) {
  if (VirtualDriver* driver = backend_.driver()) driver->toneRequested(frequency, lengthClockTicks);
}

}  // namespace glix
