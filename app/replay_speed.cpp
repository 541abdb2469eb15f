#include "app/replay_speed.h"

namespace glix::app {

FastHost::FastHost(Host& beneath, int speed)
    : beneath_(beneath), speed_(speed), originBeneath_(beneath.now()), origin_(originBeneath_) {}

TimeNs FastHost::now() const { return origin_ + (beneath_.now() - originBeneath_) * speed_; }

TimeNs FastHost::beneathTime(TimeNs time) const {
  const TimeNs since = time - origin_;
  // Rounded up, so that the clock here has reached `time` once the one beneath reaches it.
  const TimeNs beneath = since >= 0 ? (since + speed_ - 1) / speed_ : since / speed_;
  return originBeneath_ + beneath;
}

void FastHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  beneath_.waitUntil(beneathTime(deadline), wakeOnKey);
}

void FastHost::setSpeed(int speed) {
  if (speed == speed_) return;
  const TimeNs here = now();
  originBeneath_ = beneath_.now();
  origin_ = here;
  speed_ = speed;
  beneath_.audio().stopAll();
}

}  // namespace glix::app
