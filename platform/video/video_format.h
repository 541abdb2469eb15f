#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glix {

// The kinds of video file a replay can be written as, told by the file's extension.
enum class VideoFormat {
  mp4,   // H.264 and AAC
  webm,  // VP9 and Opus
  gif,   // the 16 text colours, no sound
};

// The format a path's extension names (.mp4, .webm, .gif, in either case); none for others.
std::optional<VideoFormat> videoFormatOf(std::string_view path);

// What --video takes, for messages: ".mp4, .webm or .gif".
inline constexpr std::string_view kVideoExtensions = ".mp4, .webm or .gif";

// Pictures a second. The window shows each frame of a 60 Hz display, and 60 a second show
// every step of the worm: a step takes at least 27.46 ms, longer than a frame of 16.7 ms,
// while at 30 a second some steps would fall between two frames. A GIF counts its delays
// in hundredths of a second, and browsers stretch delays below two hundredths, so a GIF
// takes a picture every 20 ms.
int framesPerSecond(VideoFormat format);

// Whether the format carries sound.
inline bool hasSound(VideoFormat format) { return format != VideoFormat::gif; }

}  // namespace glix
