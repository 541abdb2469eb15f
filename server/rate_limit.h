#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "console/machine/units.h"

namespace glix::server {

// At most `perMinute` posts from one address in any minute. One process counts its own:
// several servers behind a balancer each allow as many.
class RateLimit {
 public:
  explicit RateLimit(int perMinute) : perMinute_(perMinute) {}
  // Counts a post from `address` at `nowNs` (any steady clock); false when it is one too many.
  bool allow(const std::string& address, TimeNs nowNs);

 private:
  static constexpr TimeNs kMinuteNs = 60'000'000'000;
  void forgetOld(TimeNs nowNs);

  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<TimeNs>> recent_;
  TimeNs lastSweepNs_ = 0;
};

}  // namespace glix::server
