#include "platform/video/video_host.h"

#include "console/machine/input.h"

namespace glix {

VideoHost::VideoHost(const VideoWriter::Settings& settings, const PsfFont& font,
                     ProgressBar* progress)
    : writer_(settings, font, now()), progress_(progress) {}

void VideoHost::waitUntil(TimeNs deadline, bool wakeOnKey) {
  const bool keyWaiting = wakeOnKey && keyboard() != nullptr && keyboard()->hasKey();
  if (!keyWaiting && deadline > now() && screen() != nullptr) {
    writer_.advanceTo(deadline, *screen());
    if (progress_ != nullptr) progress_->update(writer_.writtenNs());
  }
  HeadlessHost::waitUntil(deadline, wakeOnKey);
}

void VideoHost::finish() {
  writer_.finish(now());
  if (progress_ != nullptr) progress_->finish(writer_.writtenNs());
}

}  // namespace glix
