#include "console/machine/sound.h"

#include <cmath>

#include "console/machine/console_error.h"
#include "console/machine/conversions.h"

namespace glix {

namespace {
constexpr float kMaxLengthClockTicks = 67108864.0f;
constexpr int kMinFrequency = 37;
}  // namespace

SoundQueue::SoundQueue(Host& host) : host_(host) {}

std::int64_t SoundQueue::currentTick() const { return nsToWholeFastTicks(host_.now() - originNs_); }

std::size_t SoundQueue::playedOut(std::int64_t now) const {
  std::size_t played = 0;
  while (played < count_ && at(played).endTick() <= now) ++played;
  return played;
}

void SoundQueue::catchUp() {
  const std::size_t played = playedOut(currentTick());
  head_ = (head_ + played) % kSlots;
  count_ -= played;
}

void SoundQueue::playTone(float frequency, float lengthClockTicks) {
  host_.toneRequested(frequency, lengthClockTicks);
  // The frequency is an integer argument: one that does not fit fails in the passing,
  // before the call looks at anything.
  const int hz = roundToInteger(frequency);
  if (!(lengthClockTicks >= 0.0f && lengthClockTicks <= kMaxLengthClockTicks)) {
    throwError(ErrorCode::illegalFunctionCall, ErrorSite::playTone);
  }
  if (hz < kMinFrequency) throwError(ErrorCode::illegalFunctionCall, ErrorSite::playTone);
  if (lengthClockTicks == 0.0f) {
    stop();
    return;
  }
  const auto divisor = static_cast<std::uint16_t>(kTimerHz / hz);
  const double fastTicks = roundHalfEven(static_cast<double>(lengthClockTicks) *
                                         static_cast<double>(kFastTicksPerClockTick));
  const auto length = static_cast<std::uint32_t>(fastTicks < 1.0 ? 1.0 : fastTicks);
  enqueue(divisor, length);
}

void SoundQueue::enqueue(std::uint16_t divisor, std::uint32_t lengthFastTicks) {
  catchUp();
  while (waitingCount() >= kMaxWaiting) {
    // The wait ends when the sounding tone ends and the next waiting one starts.
    const std::size_t firstWaiting = static_cast<std::size_t>(count_ - kMaxWaiting);
    sleepUntil(host_, tickTime(at(firstWaiting).startTick));
    catchUp();
  }
  std::int64_t start = 0;
  if (count_ == 0) {
    // Playback starts now; its first fast tick starts the first tone.
    originNs_ = host_.now();
    start = 1;
  } else {
    start = at(count_ - 1).endTick();
  }
  slots_[(head_ + count_) % kSlots] = Entry{divisor, lengthFastTicks, start};
  ++count_;
  host_.audio().play(ScheduledTone{divisor, lengthFastTicks, tickTime(start)});
}

void SoundQueue::stop() {
  count_ = 0;
  host_.audio().stopAll();
}

void SoundQueue::waitUntilIdle() {
  catchUp();
  while (count_ > 0) {
    sleepUntil(host_, tickTime(at(count_ - 1).endTick()));
    catchUp();
  }
}

int SoundQueue::waitingCount() const {
  // Tones that have played out started before now, so they are never counted here.
  const std::int64_t now = currentTick();
  int waiting = 0;
  for (std::size_t i = count_; i > 0 && at(i - 1).startTick > now; --i) ++waiting;
  return waiting;
}

bool SoundQueue::playing() const { return playedOut(currentTick()) < count_; }

std::uint16_t SoundQueue::soundingDivisor() const {
  const std::int64_t now = currentTick();
  const std::size_t oldest = playedOut(now);
  return oldest < count_ && at(oldest).startTick <= now ? at(oldest).divisor : 0;
}

}  // namespace glix
