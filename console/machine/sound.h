#pragma once

#include <array>
#include <cstdint>

#include "console/machine/host.h"
#include "console/machine/units.h"

namespace glix {

// The speaker's tone queue: tones play back to back in the background, 32 wait at most, and
// a further request waits until the sounding tone ends. Playback runs on the host's clock:
// the queue works out from the time which tone sounds, so nothing else has to drive it.
class SoundQueue {
 public:
  static constexpr int kMaxWaiting = 32;

  explicit SoundQueue(Host& host);

  // Frequency in Hz (37 to 32767), length in clock ticks (0 to 67108864); 0 stops playback.
  void playTone(float frequency, float lengthClockTicks);
  // A tone by divisor and length in fast ticks; waits while 32 tones are waiting.
  void enqueue(std::uint16_t divisor, std::uint32_t lengthFastTicks);
  // Drops every tone at once.
  void stop();
  // Waits until every queued tone has played.
  void waitUntilIdle();

  // The state as of the clock's present. The queries work it out from the present and leave
  // the dropping of played tones to the operations that change the queue.
  int waitingCount() const;
  bool playing() const;
  // The divisor sounding now, 0 when silent.
  std::uint16_t soundingDivisor() const;

 private:
  struct Entry {
    std::uint16_t divisor;
    std::uint32_t length;
    std::int64_t startTick;  // fast ticks after the playback's origin
    std::int64_t endTick() const { return startTick + length; }
  };
  // Room for the sounding tone and the 32 waiting ones.
  static constexpr std::size_t kSlots = kMaxWaiting + 1;

  void catchUp();
  // How many entries from the oldest have played out by `now`.
  std::size_t playedOut(std::int64_t now) const;
  std::int64_t currentTick() const;
  TimeNs tickTime(std::int64_t tick) const { return originNs_ + fastTicksToNs(tick); }
  const Entry& at(std::size_t i) const { return slots_[(head_ + i) % kSlots]; }

  Host& host_;
  std::array<Entry, kSlots> slots_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  TimeNs originNs_ = 0;
};

}  // namespace glix
