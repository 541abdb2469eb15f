#pragma once

#include <cstdint>

namespace glix {

// The keyboard's lock-flag byte lives in low memory; direct access to that byte goes here.
class LockFlagsPort {
 public:
  virtual ~LockFlagsPort() = default;
  virtual std::uint8_t lockFlags() const = 0;
  virtual void setKeyboardLocks(std::uint8_t flags) = 0;
};

}  // namespace glix
