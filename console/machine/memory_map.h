#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/machine/console_error.h"
#include "console/machine/lock_flags_port.h"

namespace glix {

// The memory that direct byte access reaches: the segment of screen memory and low memory,
// each a whole 64 KiB so that every address lands in a buffer. One segment is selected at a
// time; addresses are reals that the access rounds itself.
class MemoryMap {
 public:
  static constexpr std::uint16_t kScreenSegment = 0xB800;
  static constexpr std::uint16_t kLowMemorySegment = 0;
  static constexpr std::uint16_t kLockFlagsOffset = 1047;
  static constexpr std::size_t kSegmentBytes = 65536;

  // `locks` backs byte 1047 of low memory; without it that byte is plain storage.
  explicit MemoryMap(LockFlagsPort* locks = nullptr) : locks_(locks) {}

  void selectSegment(std::uint16_t segment) { segment_ = segment; }
  std::uint16_t segment() const { return segment_; }
  int peekByte(float address) const;
  // Returns true when the byte written is one of screen memory.
  bool pokeByte(float address, int value);

  // Screen memory by offset, for the text output that writes its cells.
  std::uint8_t screenByte(std::size_t offset) const { return screenMemory_[offset]; }
  void setScreenByte(std::size_t offset, std::uint8_t byte) { screenMemory_[offset] = byte; }

 private:
  std::uint16_t convertAddress(float address, ErrorSite site) const;

  std::array<std::uint8_t, kSegmentBytes> screenMemory_{};
  // Low memory: only the lock-flag byte has a meaning; the rest is plain storage.
  std::array<std::uint8_t, kSegmentBytes> lowMemory_{};
  LockFlagsPort* locks_;
  std::uint16_t segment_ = kScreenSegment;
};

}  // namespace glix
