#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/picture/window_layout.h"
#include "platform/video/video_format.h"

namespace glix {

// Encodes pictures and sound into a video file through FFmpeg's libraries and muxes them
// into the container its format names, written to an open file descriptor. Pictures come at
// a fixed rate (framesPerSecond), sound as 48 kHz mono samples. Every call throws
// VideoError, naming `path`, when the libraries fail.
class VideoEncoder {
 public:
  static constexpr int kSampleRate = 48000;

  // `width` and `height` are the picture's size as given to addPicture; the video is
  // `scale` times larger, each pixel a square of scale by scale.
  VideoEncoder(int fd, const std::string& path, VideoFormat format, int width, int height,
               int scale);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // The next frame. For .gif the pixels are indices into the 16 text colours, else
  // 0xAARRGGBB. Only the part in `changed` differs from the frame before (all of it for the
  // first frame); an empty area says the frame is the one before again.
  void addPicture(std::span<const std::uint32_t> pixels, PictureRect changed);
  // The next samples of the sound; ignored for a format without sound.
  void addSamples(std::span<const float> samples);
  // Sends what is left, drains the encoders and writes the file's end.
  void finish();

 private:
  struct Codecs;
  std::unique_ptr<Codecs> codecs_;
};

}  // namespace glix
