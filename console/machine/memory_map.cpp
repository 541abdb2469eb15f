/*
 * Turns a real address into a 16-bit offset, then reads or writes one byte in the selected
 * segment. Both directions choose alike: screen memory, the lock-flag byte kept by the port, or
 * the low-memory buffer, which also serves any other segment number. A write reports whether it
 * hit screen memory, so the text screen can count a new revision.
 */
#include "console/machine/memory_map.h"

#include <cmath>

#include "console/machine/conversions.h"

namespace glix {

std::uint16_t MemoryMap::convertAddress(float address, ErrorSite errorSite) const {
  if (!std::isfinite(address)) throwError(ErrorCode::overflow, errorSite);
  const double rounded = roundHalfEven(static_cast<double>(address));
  if (rounded < -32768.0 || rounded > 65535.0) throwError(ErrorCode::overflow, errorSite);
  // Negative addresses name the upper half of the segment: -1 becomes 65535 and -32768 becomes
  // 32768.
  const double wrapped = rounded < 0.0 ? rounded + 65536.0 : rounded;
  return static_cast<std::uint16_t>(wrapped);
}

int MemoryMap::peekByte(float address) const {
  const std::uint16_t at = convertAddress(address, ErrorSite::peekByte);
  if (segment_ == kScreenSegment) return screenMemory_[at];
  if (segment_ == kLowMemorySegment && at == kLockFlagsOffset && locks_ != nullptr) {
    return locks_->lockFlags();
  }
  return lowMemory_[at];
}

bool MemoryMap::pokeByte(float address, int value) {
  if (value < 0 || value > 255) throwError(ErrorCode::overflow, ErrorSite::pokeByte);
  const std::uint16_t at = convertAddress(address, ErrorSite::pokeByte);
  const auto byte = static_cast<std::uint8_t>(value);
  if (segment_ == kScreenSegment) {
    screenMemory_[at] = byte;
    return true;
  }
  if (segment_ == kLowMemorySegment && at == kLockFlagsOffset && locks_ != nullptr) {
    locks_->setKeyboardLocks(byte);
  } else {
    lowMemory_[at] = byte;
  }
  return false;
}

}  // namespace glix
