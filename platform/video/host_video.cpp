/*
 * Turns the host's clock steps into video: before the clock moves on, the writer fills the time up
 * to the new moment with the screen as it stands, and the progress bar follows.
 */
#include "platform/video/host_video.h"

namespace glix {

HostVideo::HostVideo(HeadlessHost& host, const VideoWriter::Settings& settings, const PsfFont& font,
                     ProgressBar* progress)
    : host_(host), writer_(settings, font, host.now()), progress_(progress) {
  host_.sendTonesTo(&writer_);
  host_.backend().followWith(this);
}

HostVideo::~HostVideo() {
  host_.backend().followWith(nullptr);
  host_.sendTonesTo(nullptr);
}

void HostVideo::clockMoving(TimeNs time) {
  // With depth in time only forwards, a step not past the host's present adds nothing.
  if (time <= host_.now() || host_.screen() == nullptr) return;
  writer_.advanceTo(time, *host_.screen());
  if (progress_ != nullptr) progress_->update(writer_.writtenNs());
}

void HostVideo::finish() {
  writer_.finish(host_.now());
  if (progress_ != nullptr) progress_->finish(writer_.writtenNs());
}

}  // namespace glix
