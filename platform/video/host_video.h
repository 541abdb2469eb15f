#pragma once

#include "console/host_loop/headless_host.h"
#include "platform/picture/psf_font.h"
#include "platform/video/progress_bar.h"
#include "platform/video/video_writer.h"

namespace glix {

// The scale a video is drawn at unless asked otherwise: the window's own, 1280x800.
inline constexpr int kDefaultVideoScale = 2;

// A video of what a headless host shows and sounds, from the moment it is made until
// finish(): it follows the host's clock, so that every stretch of time the game waits becomes
// frames of the screen as it stood, and it takes the host's tones as its sound. glix-video
// writes a whole replay through it, glix-sim's `video` the rest of a script.
class HostVideo final : private ClockFollower {
 public:
  // `progress` may be null: no bar then. Throws VideoError.
  HostVideo(HeadlessHost& host, const VideoWriter::Settings& settings, const PsfFont& font,
            ProgressBar* progress = nullptr);
  // The host goes on without it: its tones back to its log, its clock followed by nothing.
  ~HostVideo() override;
  HostVideo(const HostVideo&) = delete;
  HostVideo& operator=(const HostVideo&) = delete;

  // Ends the video at the host's present and gives the file its name; the console may be
  // gone by then. Throws VideoError.
  void finish();

 private:
  void clockMoving(TimeNs time) override;

  HeadlessHost& host_;
  VideoWriter writer_;
  ProgressBar* progress_;
};

}  // namespace glix
