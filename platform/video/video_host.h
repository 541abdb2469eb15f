#pragma once

#include <optional>

#include "console/host_loop/headless_host.h"
#include "platform/video/progress_bar.h"
#include "platform/video/video_writer.h"

namespace glix {

// The host of a replay written as a video: the game runs on a virtual clock, as fast as the
// encoder takes its frames, and every stretch of time it waits becomes frames and sound. The
// video follows the virtual backend's clock as it moves, as glix-sim's video does, so the loop
// waits here as on every other host.
class VideoHost final : public HeadlessHost {
 public:
  // `progress` may be null: no bar then.
  VideoHost(const VideoWriter::Settings& settings, const PsfFont& font, ProgressBar* progress);

  AudioSink& audio() override { return writer_; }

  // Ends the video at the clock's present and gives the file its name; the console may be
  // gone by then. Throws VideoError.
  void finish();

 private:
  void advanceTo(TimeNs time) override;

  VideoWriter writer_;
  ProgressBar* progress_;
};

}  // namespace glix
