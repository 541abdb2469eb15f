// The simulator's `video`: from that moment on, the screen and the tones as a video file.
#include "platform/video/video_error.h"
#include "platform/video/video_writer.h"
#include "tools/simulator.h"

namespace glix::sim {

namespace {

// The window's scale for a video and its volume, as glix --video takes them by default.
constexpr int kVideoScale = 2;
constexpr int kVideoVolume = 50;

}  // namespace

void VideoWriterDelete::operator()(VideoWriter* writer) const { delete writer; }

AudioSink& Simulator::audio() { return video_ ? *video_ : HeadlessHost::audio(); }

void Simulator::startVideo(const std::string& path) {
  try {
    // A script names the file it writes again and again: the last run's stands.
    const VideoWriter::Settings settings{path, *videoFormatOf(path), kVideoScale, kVideoVolume,
                                         true};
    video_.reset(new VideoWriter(settings, font(), now()));
  } catch (const std::runtime_error& error) {
    // FontError and VideoError: the video cannot be made, so the script cannot go on.
    out_ << "glix-sim: line " << waitingLine_ << ": " << error.what() << "\n";
    throw ScriptFailed{2};
  }
}

void Simulator::moveClockTo(TimeNs time) {
  if (video_ && time > now()) {
    try {
      video_->advanceTo(time, game_->console.screen());
    } catch (const VideoError& error) {
      out_ << "glix-sim: " << error.what() << "\n";
      video_.reset();
      throw ScriptFailed{2};
    }
  }
  VirtualBackend::advanceTo(time);
}

void Simulator::finishVideo() {
  if (!video_) return;
  try {
    video_->finish(now());
  } catch (const VideoError& error) {
    out_ << "glix-sim: " << error.what() << "\n";
    video_.reset();
    throw ScriptFailed{2};
  }
  video_.reset();
}

}  // namespace glix::sim
