#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/machine/host.h"
#include "console/machine/text_screen.h"
#include "platform/picture/psf_font.h"
#include "platform/picture/screen_picture.h"
#include "platform/video/pending_file.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"

namespace glix {

class ToneRenderer;

// Writes what the console shows and sounds, on its clock, as a video file: frame n shows the
// screen as it stood when the clock reached n / framesPerSecond seconds after the start,
// drawn as the window draws it, and the sound is the window's tone renderer at 48 kHz on the
// same clock. The host calls advanceTo before its clock moves on; the queue's tones come in
// as the AudioSink. The file takes its name only when finish() completes it.
class VideoWriter final : public AudioSink {
 public:
  struct Settings {
    std::string path;
    VideoFormat format;
    int scale;
    int volume;    // as the window's, 0 to 100
    bool replace;  // a file already of that name is written over; else it stays, refused
  };

  // `origin` is the clock's reading at the video's start. Throws VideoError.
  VideoWriter(const Settings& settings, const PsfFont& font, TimeNs origin);
  ~VideoWriter() override;

  void play(const ScheduledTone& tone) override;
  void stopAll() override;

  // The clock is about to move on to `now`; `screen` is what it shows until then.
  void advanceTo(TimeNs now, const TextScreen& screen);
  // Ends the video at `end` and gives the file its name. Frames after the last advanceTo
  // show the screen as it stood then: as in the window, what the program draws after its
  // last wait is never shown (its console may be gone by now). Throws VideoError.
  void finish(TimeNs end);

  // The clock's time written so far, from the start.
  TimeNs writtenNs() const;

 private:
  void renderSoundUntil(std::int64_t sample);
  // Frames up to `since` after the start, of the picture as it is drawn now.
  void addFramesUntil(TimeNs since);

  VideoFormat format_;
  TimeNs origin_;
  PendingFile file_;
  ScreenPicture picture_;
  VideoEncoder encoder_;
  std::unique_ptr<ToneRenderer> tones_;
  std::vector<float> samples_;
  std::int64_t frames_ = 0;
  std::int64_t rendered_ = 0;  // samples made so far
};

}  // namespace glix
