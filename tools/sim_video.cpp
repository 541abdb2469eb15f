// The simulator's `video`: from that moment on, the screen and the tones as a video file.
#include "platform/video/host_video.h"
#include "platform/video/video_error.h"
#include "tools/simulator.h"

namespace glix::sim {

namespace {

// The volume of a script's video, as glix --video takes it by default.
constexpr int kVideoVolume = 50;

}  // namespace

void VideoDelete::operator()(HostVideo* video) const { delete video; }

void Simulator::startVideo(const std::string& path) {
  try {
    // A script names the file it writes again and again: the last run's stands.
    const VideoWriter::Settings settings{path, *videoFormatOf(path), kDefaultVideoScale,
                                         kVideoVolume, true};
    video_.reset(new HostVideo(host_, settings, font()));
  } catch (const std::runtime_error& error) {
    // FontError and VideoError: the video cannot be made, so the script cannot go on.
    out_ << "glix-sim: line " << waitingLine_ << ": " << error.what() << "\n";
    throw ScriptFailed{2};
  }
}

void Simulator::finishVideo() {
  if (!video_) return;
  try {
    video_->finish();
  } catch (const VideoError& error) {
    out_ << "glix-sim: " << error.what() << "\n";
    video_.reset();
    throw ScriptFailed{2};
  }
  video_.reset();
}

}  // namespace glix::sim
