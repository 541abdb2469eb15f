/*
 * Writes a stretch of game time to the video before the clock moves over it.
 */
#include "platform/video/video_host.h"

namespace glix {

VideoHost::VideoHost(const VideoWriter::Settings& settings, const PsfFont& font,
                     ProgressBar* progress)
    : writer_(settings, font, now()), progress_(progress) {}

void VideoHost::advanceTo(TimeNs time) {
  // With no screen left, finish() later fills the gap with the last picture.
  if (time > now() && screen() != nullptr) {
    writer_.advanceTo(time, *screen());
    if (progress_ != nullptr) progress_->update(writer_.writtenNs());
  }
  HeadlessHost::advanceTo(time);
}

void VideoHost::finish() {
  // Comes first: if it throws, the bar never shows 100 %.
  writer_.finish(now());
  if (progress_ != nullptr) progress_->finish(writer_.writtenNs());
}

}  // namespace glix
