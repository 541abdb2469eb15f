#pragma once

#include "console/machine/host.h"
#include "console/machine/units.h"

namespace glix {

// The busy-wait unit of the game. One wait count has no duration of its own on a modern
// machine, so it is a setting; 1 ms makes the opening speed of play feel right.
inline constexpr TimeNs kDefaultWaitCountNs = 1'000'000;

class Timing {
 public:
  explicit Timing(Host& host) : host_(host) {}

  // n wait counts, rounded down; none for n below 1.
  void waitCounts(float n);
  // Sleeps on the host until the clock reaches `deadline`.
  void sleepUntil(TimeNs deadline);

  TimeNs waitCountNs() const { return waitCountNs_; }
  void setWaitCountNs(TimeNs ns) { waitCountNs_ = ns; }

 private:
  Host& host_;
  TimeNs waitCountNs_ = kDefaultWaitCountNs;
};

}  // namespace glix
