/*
 * Maps a path's extension to a video format, and a format to its frame rate.
 */
#include "platform/video/video_format.h"

#include <algorithm>
#include <cctype>

namespace glix {

std::optional<VideoFormat> videoFormatOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/clip" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "mp4") return VideoFormat::mp4;
  if (extension == "webm") return VideoFormat::webm;
  if (extension == "gif") return VideoFormat::gif;
  return std::nullopt;
}

int framesPerSecond(VideoFormat format) { return format == VideoFormat::gif ? 50 : 60; }

}  // namespace glix
