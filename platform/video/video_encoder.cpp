#include "platform/video/video_encoder.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "console/command_line/text_lines.h"
#include "console/machine/palette.h"
#include "platform/video/encoder_thread.h"
#include "platform/video/video_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace glix {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// A key frame every two seconds' worth of frames lets a player seek without much decoding.
// The encoders count the frames they are given, and a picture that did not change is not
// given again, so in a whole game a key frame comes about every five seconds.
constexpr int kKeyFrameSeconds = 2;

struct Container {
  const char* muxer;
  AVCodecID video;
  AVCodecID audio;
};

Container containerOf(VideoFormat format) {
  switch (format) {
    case VideoFormat::mp4: return {"mp4", AV_CODEC_ID_H264, AV_CODEC_ID_AAC};
    case VideoFormat::webm: return {"webm", AV_CODEC_ID_VP9, AV_CODEC_ID_OPUS};
    case VideoFormat::gif: return {"gif", AV_CODEC_ID_GIF, AV_CODEC_ID_NONE};
  }
  return {"gif", AV_CODEC_ID_GIF, AV_CODEC_ID_NONE};
}

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

extern "C" int writeToFd(void* opaque, std::uint8_t* bytes, int size) {
  const int fd = *static_cast<int*>(opaque);
  int done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, bytes + done, static_cast<std::size_t>(size - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return AVERROR(errno);
    done += static_cast<int>(wrote);
  }
  return size;
}

extern "C" std::int64_t seekInFd(void* opaque, std::int64_t offset, int whence) {
  const int fd = *static_cast<int*>(opaque);
  if (whence == AVSEEK_SIZE) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_size : AVERROR(errno);
  }
  const off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

// Rows of the picture from `first` to before `end`; none when `end` is not past `first`.
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return end <= first; }
  RowSpan joined(RowSpan other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(first, other.first), std::max(end, other.end)};
  }
};

struct FrameSlot {
  AVFrame* frame;
  RowSpan stale;  // the rows that changed since it was drawn
};

// The cores this program may run on.
int usableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::max(1, CPU_COUNT(&cores));
}

}  // namespace

struct VideoEncoder::Codecs {
  std::string path;
  VideoFormat format;
  int scale;
  int width;  // of the picture given
  int height;
  int fd;
  AVFormatContext* muxer = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVStream* videoStream = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* audioStream = nullptr;
  // The frames drawn into, in the encoder's pixel format, each with the rows it lags behind
  // the picture by: a frame is drawn anew only where it differs.
  std::vector<FrameSlot> slots;
  AVFrame* picture = nullptr;  // the one sent last
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;       // the sound's, on the caller's thread
  AVPacket* videoPacket = nullptr;  // the pictures', on the encoder's thread
  std::mutex muxing;                // the two threads write their packets in turn
  // How many frames may wait for the encoder: one being drawn and a few waiting keep it busy
  // and the memory small.
  static constexpr std::size_t kFramesWaiting = 3;
  std::unique_ptr<EncoderThread> encoding;
  SwsContext* converter = nullptr;
  SwrContext* resampler = nullptr;
  // The picture in Y, U and V at its own size, one byte each a pixel: converted before it
  // is enlarged, which costs a fraction of converting the enlarged picture.
  std::array<std::vector<std::uint8_t>, 3> planes;
  std::vector<int> chromaLeft;  // for each colour sample, the picture's columns it covers
  std::vector<int> chromaRight;
  std::vector<float> waiting;  // samples not yet a whole audio frame
  std::int64_t frames = 0;
  std::int64_t lastSent = -1;
  std::int64_t samples = 0;
  bool headerWritten = false;

  ~Codecs() {
    encoding.reset();  // first: it uses the encoder
    sws_freeContext(converter);
    swr_free(&resampler);
    for (FrameSlot& slot : slots) av_frame_free(&slot.frame);
    av_frame_free(&sound);
    av_packet_free(&packet);
    av_packet_free(&videoPacket);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (muxer != nullptr) avformat_free_context(muxer);
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  [[noreturn]] void fail(const std::string& what, int code) const {
    throw VideoError("cannot write " + shown(path) + ": " + what + ": " + avError(code));
  }
  void check(int code, const std::string& what) const {
    if (code < 0) fail(what, code);
  }

  void openMuxer() {
    const Container container = containerOf(format);
    check(avformat_alloc_output_context2(&muxer, nullptr, container.muxer, nullptr),
          "no muxer for the format");
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    io = avio_alloc_context(buffer, kIoBufferBytes, 1, &fd, nullptr, writeToFd, seekInFd);
    if (io == nullptr) fail("out of memory", AVERROR(ENOMEM));
    muxer->pb = io;
    muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    openVideo(container.video);
    if (container.audio != AV_CODEC_ID_NONE) openAudio(container.audio);
    AVDictionary* options = nullptr;
    // The GIF's last frame lasts one frame, not as long as the one before it.
    if (format == VideoFormat::gif) {
      av_dict_set_int(&options, "final_delay", 100 / framesPerSecond(format), 0);
    }
    const int started = avformat_write_header(muxer, &options);
    av_dict_free(&options);
    check(started, "cannot start the file");
    headerWritten = true;
    packet = av_packet_alloc();
    videoPacket = av_packet_alloc();
    if (packet == nullptr || videoPacket == nullptr) fail("out of memory", AVERROR(ENOMEM));
    encoding = std::make_unique<EncoderThread>(
        [this](const AVFrame* frame) { send(video, videoStream, frame, videoPacket); },
        kFramesWaiting);
  }

  const AVCodec* encoderFor(AVCodecID id) const {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (codec == nullptr) {
      throw VideoError("cannot write " + shown(path) + ": FFmpeg has no " + avcodec_get_name(id) +
                       " encoder");
    }
    return codec;
  }

  void openVideo(AVCodecID id) {
    const AVCodec* codec = encoderFor(id);
    video = avcodec_alloc_context3(codec);
    const int fps = framesPerSecond(format);
    video->width = width * scale;
    video->height = height * scale;
    video->time_base = AVRational{1, fps};
    video->framerate = AVRational{fps, 1};
    video->gop_size = fps * kKeyFrameSeconds;
    video->thread_count = 0;
    // Frames in their own order: each one's time is then its decoding time too, which the
    // MP4 muxer needs to give the last of a changing rate its length.
    video->max_b_frames = 0;
    AVDictionary* options = nullptr;
    if (format == VideoFormat::gif) {
      video->pix_fmt = AV_PIX_FMT_PAL8;
    } else {
      video->pix_fmt = AV_PIX_FMT_YUV420P;
      // Converted with BT.601's matrix in studio range: said so, so that players undo it.
      video->colorspace = AVCOL_SPC_SMPTE170M;
      video->color_range = AVCOL_RANGE_MPEG;
      video->color_primaries = AVCOL_PRI_BT709;
      video->color_trc = AVCOL_TRC_IEC61966_2_1;
    }
    // Settings chosen by measuring a whole game's export (docs/performance.md).
    if (format == VideoFormat::mp4) {
      av_dict_set(&options, "preset", "ultrafast", 0);
      // A constant quantiser, not a constant rate factor: the rate factor has x264 estimate
      // each frame's cost on a quarter-size copy first, which took a fifth of the time and
      // made the file a tenth smaller. At 18 the worst frame of a whole game is no worse than
      // at rate factor 18.
      av_dict_set(&options, "qp", "18", 0);
      // No look-ahead thread of its own: there is nothing to look ahead for, and its hand-overs
      // cost more than it does.
      av_dict_set(&options, "x264-params", "sync-lookahead=0", 0);
      // A thread a core: with the frames made on a thread of their own, x264's own choice of
      // half as many again only adds hand-overs.
      video->thread_count = usableCores();
    } else if (format == VideoFormat::webm) {
      video->bit_rate = 0;
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", "8", 0);
      av_dict_set(&options, "row-mt", "1", 0);
      av_dict_set(&options, "crf", "20", 0);
      // A block that did not change at all is not encoded again.
      av_dict_set(&options, "static-thresh", "1", 0);
    }
    if ((muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    const int opened = avcodec_open2(video, codec, &options);
    av_dict_free(&options);
    check(opened, std::string("cannot start the ") + codec->name + " encoder");
    videoStream = avformat_new_stream(muxer, nullptr);
    videoStream->time_base = video->time_base;
    check(avcodec_parameters_from_context(videoStream->codecpar, video), "video stream");

    if (format != VideoFormat::gif) {
      for (auto& plane : planes) {
        plane.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      }
      // Converted with BT.601's matrix in studio range, as the stream says.
      converter = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV444P,
                                 SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
      if (converter == nullptr) fail("no colour conversion", AVERROR(EINVAL));
    }
  }

  static AVSampleFormat sampleFormatFor(const AVCodec* codec) {
    if (codec->sample_fmts == nullptr) return AV_SAMPLE_FMT_FLT;
    for (const AVSampleFormat* at = codec->sample_fmts; *at != AV_SAMPLE_FMT_NONE; ++at) {
      if (*at == AV_SAMPLE_FMT_FLT || *at == AV_SAMPLE_FMT_FLTP) return *at;
    }
    return codec->sample_fmts[0];
  }

  void openAudio(AVCodecID id) {
    const AVCodec* codec = encoderFor(id);
    audio = avcodec_alloc_context3(codec);
    audio->sample_rate = kSampleRate;
    audio->sample_fmt = sampleFormatFor(codec);
    av_channel_layout_default(&audio->ch_layout, 1);
    audio->time_base = AVRational{1, kSampleRate};
    audio->bit_rate = format == VideoFormat::mp4 ? 128000 : 96000;
    if ((muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary* options = nullptr;
    // The square waves need no search for the best quantisers: the fast coder sounds the
    // same and takes a fraction of the time.
    if (id == AV_CODEC_ID_AAC) av_dict_set(&options, "aac_coder", "fast", 0);
    // Opus at its least effort: half the time of its default, the tones as clean.
    if (id == AV_CODEC_ID_OPUS) audio->compression_level = 0;
    const int opened = avcodec_open2(audio, codec, &options);
    av_dict_free(&options);
    check(opened, std::string("cannot start the ") + codec->name + " encoder");
    audioStream = avformat_new_stream(muxer, nullptr);
    audioStream->time_base = audio->time_base;
    check(avcodec_parameters_from_context(audioStream->codecpar, audio), "audio stream");

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    check(swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, kSampleRate, &mono,
                              AV_SAMPLE_FMT_FLT, kSampleRate, 0, nullptr),
          "sample conversion");
    check(swr_init(resampler), "sample conversion");
    sound = av_frame_alloc();
  }

  void drain(AVCodecContext* codec, AVStream* stream, AVPacket* into) {
    for (;;) {
      const int received = avcodec_receive_packet(codec, into);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      check(received, "encoding");
      av_packet_rescale_ts(into, codec->time_base, stream->time_base);
      into->stream_index = stream->index;
      const std::lock_guard<std::mutex> held(muxing);
      check(av_interleaved_write_frame(muxer, into), "writing");
    }
  }

  // A null frame drains the encoder.
  void send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, AVPacket* into) {
    check(avcodec_send_frame(codec, frame), "encoding");
    drain(codec, stream, into);
  }

  // A frame of the encoder's size and pixel format, its buffers not yet drawn.
  AVFrame* newFrame() const {
    AVFrame* frame = av_frame_alloc();
    if (frame == nullptr) fail("out of memory", AVERROR(ENOMEM));
    frame->format = video->pix_fmt;
    frame->width = video->width;
    frame->height = video->height;
    const int got = av_frame_get_buffer(frame, 0);
    if (got < 0) {
      av_frame_free(&frame);
      fail("picture buffer", got);
    }
    if (format == VideoFormat::gif) fillPalette(frame);
    return frame;
  }

  static void fillPalette(AVFrame* frame) {
    auto* colours = reinterpret_cast<std::uint32_t*>(frame->data[1]);
    for (std::size_t i = 0; i < 256; ++i)
      colours[i] = i < kPalette.size() ? toArgb(kPalette[i]) : 0xFF000000u;
  }

  // A frame that neither the encoder nor its thread holds any more, to draw the next picture
  // into. When each is held (the first frame; frames waiting for the thread; the one before,
  // which the GIF encoder keeps to compare), another is made, stale in every row.
  FrameSlot& writableSlot() {
    for (FrameSlot& slot : slots) {
      if (av_frame_is_writable(slot.frame) != 0) return slot;
    }
    slots.push_back({newFrame(), {0, height}});
    return slots.back();
  }

  // Enlarges rows of one byte a pixel (a colour's index, or its brightness) into the frame's
  // first plane, each pixel a square of scale by scale.
  template <typename Pixel>
  void enlargeRows(AVFrame* frame, const Pixel* pixels, RowSpan rows) const {
    const std::ptrdiff_t stride = frame->linesize[0];
    for (int y = rows.first * scale; y < rows.end * scale; ++y) {
      std::uint8_t* row = frame->data[0] + y * stride;
      if (y % scale != 0) {
        std::copy(row - stride, row - stride + frame->width, row);
        continue;
      }
      const Pixel* from = pixels + static_cast<std::size_t>(y / scale * width);
      for (int x = 0; x < width; ++x) {
        const auto value = static_cast<std::uint8_t>(from[x]);
        for (int copy = 0; copy < scale; ++copy) *row++ = value;
      }
    }
  }

  // The chroma rows that cover the picture's rows, at half the enlarged height.
  RowSpan chromaRows(RowSpan rows) const {
    return {rows.first * scale / 2, std::min(video->height / 2, (rows.end * scale + 1) / 2)};
  }

  // Copies the enlarged rows of the picture's `rows` from one frame to another.
  void copyRows(AVFrame* to, const AVFrame* from, RowSpan rows) const {
    const auto copyPlane = [&](int plane, RowSpan lines, std::size_t bytes) {
      for (int y = lines.first; y < lines.end; ++y) {
        std::memcpy(to->data[plane] + y * to->linesize[plane],
                    from->data[plane] + y * from->linesize[plane], bytes);
      }
    };
    const auto bytes = static_cast<std::size_t>(video->width);
    copyPlane(0, {rows.first * scale, rows.end * scale}, bytes);
    if (format == VideoFormat::gif) return;
    copyPlane(1, chromaRows(rows), bytes / 2);
    copyPlane(2, chromaRows(rows), bytes / 2);
  }

  // Where each column of the enlarged picture comes from, worked out once.
  void mapColumns() {
    for (int x = 0; x < video->width / 2; ++x) {
      chromaLeft.push_back(2 * x / scale);
      chromaRight.push_back((2 * x + 1) / scale);
    }
  }

  // Converts the rows that changed at the picture's size: each is converted on its own,
  // without its neighbours.
  void convertRows(std::span<const std::uint32_t> pixels, RowSpan rows) {
    const auto first = static_cast<std::size_t>(rows.first * width);
    const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(pixels.data() + first)};
    const int sourceStride[1] = {width * 4};
    std::uint8_t* target[3] = {planes[0].data() + first, planes[1].data() + first,
                               planes[2].data() + first};
    const int targetStride[3] = {width, width, width};
    sws_scale(converter, source, sourceStride, 0, rows.end - rows.first, target, targetStride);
  }

  // Enlarges the converted rows into the frame.
  void enlargeColours(AVFrame* frame, RowSpan rows) {
    if (chromaLeft.empty()) mapColumns();
    enlargeRows(frame, planes[0].data(), rows);
    // Colour, at half the size each way: the mean of the four pixels each sample covers, which
    // at an even scale are one pixel of the picture, so its colour comes out exactly.
    const RowSpan lines = chromaRows(rows);
    for (int plane = 1; plane <= 2; ++plane) {
      const std::uint8_t* from = planes[static_cast<std::size_t>(plane)].data();
      for (int y = lines.first; y < lines.end; ++y) {
        std::uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
        const std::uint8_t* upper = from + static_cast<std::size_t>(2 * y / scale * width);
        const std::uint8_t* lower = from + static_cast<std::size_t>((2 * y + 1) / scale * width);
        for (std::size_t x = 0; x < chromaLeft.size(); ++x) {
          const int left = chromaLeft[x];
          const int right = chromaRight[x];
          row[x] = static_cast<std::uint8_t>(
              (upper[left] + upper[right] + lower[left] + lower[right] + 2) / 4);
        }
      }
    }
  }

  // A frame is encoded only when the picture changed: the one before holds until then, as
  // the container's times say, which a player shows exactly as that frame repeated at the
  // frame rate. Encoding the same picture again and again would take most of the time.
  void addPicture(std::span<const std::uint32_t> pixels, PictureRect changed) {
    if (frames == 0) changed = PictureRect{0, 0, width, height};
    if (changed.width > 0 && changed.height > 0) {
      const RowSpan rows{changed.y, changed.y + changed.height};
      if (format != VideoFormat::gif) convertRows(pixels, rows);
      for (FrameSlot& slot : slots) slot.stale = slot.stale.joined(rows);
      FrameSlot& slot = writableSlot();
      // The frame sent last is the picture before: what changed before this is copied from
      // it, and only what changed now is enlarged again.
      if (picture != nullptr && picture != slot.frame) copyRows(slot.frame, picture, slot.stale);
      if (format == VideoFormat::gif) {
        enlargeRows(slot.frame, pixels.data(), rows);
      } else {
        enlargeColours(slot.frame, rows);
      }
      slot.stale = {};
      picture = slot.frame;
      sendPicture(frames);
    }
    ++frames;
  }

  // The encoder's thread takes a reference of its own: the frame is drawn into again only
  // once that is gone.
  void sendPicture(std::int64_t at) {
    picture->pts = at;
    lastSent = at;
    AVFrame* reference = av_frame_clone(picture);
    if (reference == nullptr) fail("out of memory", AVERROR(ENOMEM));
    encoding->push(reference);
  }

  void sendSamples(const float* from, int count) {
    av_frame_unref(sound);
    sound->nb_samples = count;
    sound->format = audio->sample_fmt;
    sound->sample_rate = kSampleRate;
    check(av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout), "sound frame");
    check(av_frame_get_buffer(sound, 0), "sound frame");
    const auto* input = reinterpret_cast<const std::uint8_t*>(from);
    check(swr_convert(resampler, sound->data, count, &input, count), "sample conversion");
    sound->pts = samples;
    samples += count;
    send(audio, audioStream, sound, packet);
  }

  void addSamples(std::span<const float> more) {
    if (audio == nullptr) return;
    waiting.insert(waiting.end(), more.begin(), more.end());
    const auto frameSize = static_cast<std::size_t>(audio->frame_size);
    std::size_t at = 0;
    while (waiting.size() - at >= frameSize) {
      sendSamples(waiting.data() + at, audio->frame_size);
      at += frameSize;
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(at));
  }

  void finish() {
    if (audio != nullptr && !waiting.empty()) {
      // A short last frame where the encoder takes one, else silence up to a whole frame.
      if ((audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) == 0) {
        waiting.resize(static_cast<std::size_t>(audio->frame_size), 0.0f);
      }
      sendSamples(waiting.data(), static_cast<int>(waiting.size()));
      waiting.clear();
    }
    // The last frame is sent in any case, so that the video lasts as long as the game.
    if (frames > 0 && lastSent != frames - 1) sendPicture(frames - 1);
    encoding->finish();
    if (audio != nullptr) send(audio, audioStream, nullptr, packet);
    check(av_write_trailer(muxer), "cannot end the file");
    avio_flush(io);
    if (io->error < 0) fail("writing", io->error);
  }
};

VideoEncoder::VideoEncoder(int fd, const std::string& path, VideoFormat format, int width,
                           int height, int scale)
    : codecs_(std::make_unique<Codecs>()) {
  codecs_->path = path;
  codecs_->format = format;
  codecs_->scale = scale;
  codecs_->width = width;
  codecs_->height = height;
  codecs_->fd = fd;
  // The error that stops the video is told in one line of our own; FFmpeg says nothing.
  av_log_set_level(AV_LOG_QUIET);
  codecs_->openMuxer();
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::addPicture(std::span<const std::uint32_t> pixels, PictureRect changed) {
  codecs_->addPicture(pixels, changed);
}

void VideoEncoder::addSamples(std::span<const float> samples) { codecs_->addSamples(samples); }

void VideoEncoder::finish() { codecs_->finish(); }

}  // namespace glix
