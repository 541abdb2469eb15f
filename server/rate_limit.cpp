#include "server/rate_limit.h"

namespace glix::server {

bool RateLimit::allow(const std::string& address, TimeNs nowNs) {
  std::lock_guard lock(mutex_);
  if (nowNs - lastSweepNs_ > kMinuteNs) forgetOld(nowNs);
  std::deque<TimeNs>& times = recent_[address];
  while (!times.empty() && nowNs - times.front() >= kMinuteNs) times.pop_front();
  if (static_cast<int>(times.size()) >= perMinute_) return false;
  times.push_back(nowNs);
  return true;
}

// Addresses quiet for a minute are dropped, so that many callers cannot grow the table
// without end.
void RateLimit::forgetOld(TimeNs nowNs) {
  for (auto it = recent_.begin(); it != recent_.end();) {
    if (it->second.empty() || nowNs - it->second.back() >= kMinuteNs) {
      it = recent_.erase(it);
    } else {
      ++it;
    }
  }
  lastSweepNs_ = nowNs;
}

}  // namespace glix::server
