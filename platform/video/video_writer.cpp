#include "platform/video/video_writer.h"

#include <algorithm>

#include "platform/audio/tone_renderer.h"

namespace glix {

namespace {

constexpr TimeNs kNsPerSecond = 1'000'000'000;
// The most samples one render() call makes; the renderer's lag follows from it.
constexpr std::size_t kSamplesPerRender = 1024;

// The 16 text colours as their own numbers: a GIF's picture is indices into the palette.
constexpr std::array<std::uint32_t, 16> kColourIndices = {0, 1, 2,  3,  4,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};

// The first nanosecond at or after frame `n`'s moment.
TimeNs frameStartNs(std::int64_t n, int fps) { return (n * kNsPerSecond + fps - 1) / fps; }

// The sample nearest to a moment, as the tone renderer places a tone's start.
std::int64_t sampleAt(TimeNs ns) {
  return (ns * VideoEncoder::kSampleRate + kNsPerSecond / 2) / kNsPerSecond;
}

TimeNs sampleNs(std::int64_t sample) {
  return (sample * kNsPerSecond + VideoEncoder::kSampleRate / 2) / VideoEncoder::kSampleRate;
}

}  // namespace

VideoWriter::VideoWriter(const Settings& settings, const PsfFont& font, TimeNs origin)
    : format_(settings.format),
      origin_(origin),
      file_(settings.path, settings.replace),
      picture_(font, settings.format == VideoFormat::gif ? kColourIndices : kTextPalette),
      encoder_(file_.fd(), settings.path, settings.format, picture_.pictureWidth(),
               picture_.pictureHeight(), settings.scale),
      tones_(std::make_unique<ToneRenderer>(VideoEncoder::kSampleRate,
                                            static_cast<int>(kSamplesPerRender), settings.volume)),
      samples_(kSamplesPerRender) {}

VideoWriter::~VideoWriter() = default;

void VideoWriter::play(const ScheduledTone& tone) {
  ScheduledTone shifted = tone;
  shifted.startNs -= origin_;
  tones_->play(shifted);
}

void VideoWriter::stopAll() { tones_->stopAll(); }

void VideoWriter::renderSoundUntil(std::int64_t sample) {
  if (!hasSound(format_)) return;
  while (rendered_ < sample) {
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(sample - rendered_, kSamplesPerRender));
    // The renderer trails the clock it is given by its lag: given the sample's own moment
    // plus the lag, its samples stand exactly on the game's clock.
    tones_->render(samples_.data(), count, sampleNs(rendered_) + tones_->lagNs());
    encoder_.addSamples({samples_.data(), count});
    rendered_ += static_cast<std::int64_t>(count);
  }
}

void VideoWriter::addFramesUntil(TimeNs since) {
  const int fps = framesPerSecond(format_);
  while (frameStartNs(frames_, fps) <= since) {
    encoder_.addPicture(picture_.pixels(),
                        frames_ == 0 ? picture_.changedArea() : PictureRect{0, 0, 0, 0});
    ++frames_;
  }
}

void VideoWriter::advanceTo(TimeNs now, const TextScreen& screen) {
  const TimeNs since = now - origin_;
  // Every tone that starts before `now` has been handed over by now.
  renderSoundUntil(sampleAt(since));
  if (frameStartNs(frames_, framesPerSecond(format_)) > since) return;
  // The first of the frames shows what changed since the last; the others repeat it.
  picture_.draw(screen);
  encoder_.addPicture(picture_.pixels(), picture_.changedArea());
  ++frames_;
  addFramesUntil(since);
}

void VideoWriter::finish(TimeNs end) {
  const TimeNs since = end - origin_;
  renderSoundUntil(sampleAt(since));
  addFramesUntil(since);
  // The sound lasts as long as the pictures.
  renderSoundUntil(frames_ * VideoEncoder::kSampleRate / framesPerSecond(format_));
  encoder_.finish();
  file_.commit();
}

TimeNs VideoWriter::writtenNs() const { return frames_ * kNsPerSecond / framesPerSecond(format_); }

}  // namespace glix
