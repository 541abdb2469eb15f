#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "console/machine/units.h"

namespace glix {

// A line on standard error that tells how far a video has come: a bar, the share of the
// recording's time written, and how many times faster than the game's own time it goes.
// It is drawn again at most ten times a second, each time over itself.
class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // `totalNs`: the length of the recording; `out`: where the line goes. Unless `live` (a
  // terminal shows `out`), only the last line is drawn, so that a log gets one line.
  ProgressBar(TimeNs totalNs, std::FILE* out, bool live);

  // The video has reached `writtenNs` of the game's time.
  void update(TimeNs writtenNs);
  // Draws the line a last time at 100 % and ends it.
  void finish(TimeNs writtenNs);
  // Ends the line where it stands, if one was drawn, so that a message can follow.
  void abandon();

  // The line for a moment: "[#####.....]  50%  12.3x real time".
  static std::string line(double share, double speed);

 private:
  void draw(TimeNs writtenNs);

  TimeNs totalNs_;
  std::FILE* out_;
  bool live_;
  bool open_ = false;  // a line was drawn and not ended
  Clock::time_point started_;
  Clock::time_point drawn_;
};

}  // namespace glix
