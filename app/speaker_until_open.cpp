/*
 * Queues tones under one lock until a sink is attached, then forwards calls to it.
 */
#include "app/speaker_until_open.h"

namespace glix::app {

void SpeakerUntilOpen::play(const ScheduledTone& tone) {
  const std::lock_guard lock(mutex_);
  if (sink_ != nullptr) {
    sink_->play(tone);
    return;
  }
  if (waiting_.size() == kMostWaiting) waiting_.pop_front();
  waiting_.push_back(tone);
}

void SpeakerUntilOpen::stopAll() {
  const std::lock_guard lock(mutex_);
  waiting_.clear();
  if (sink_ != nullptr) sink_->stopAll();
}

void SpeakerUntilOpen::setPaused(bool paused) {
  const std::lock_guard lock(mutex_);
  paused_ = paused;
  if (sink_ != nullptr) sink_->setPaused(paused);
}

void SpeakerUntilOpen::attach(AudioSink& sink) {
  const std::lock_guard lock(mutex_);
  // Pausing first keeps the waiting tones from reaching a running sink.
  if (paused_) sink.setPaused(true);
  for (const ScheduledTone& tone : waiting_) sink.play(tone);
  waiting_.clear();
  // Still under the lock, so a later tone cannot overtake the waiting ones; the sink must outlive
  // its use here.
  sink_ = &sink;
}

}  // namespace glix::app
