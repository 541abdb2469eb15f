/*
 * Formats and draws a one-line progress display. update() limits redraws by the steady clock,
 * finish() draws regardless of that limit or of `live_`, and both go through draw(), which marks
 * the line open until abandon() ends it.
 */
#include "platform/video/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace glix {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

// `drawn_` starts at the construction time, so the first live line comes no sooner than 100 ms
// later.
ProgressBar::ProgressBar(TimeNs totalNs, std::FILE* out, bool live)
    : totalNs_(totalNs), out_(out), live_(live), started_(Clock::now()), drawn_(started_) {}

std::string ProgressBar::line(double share, double speed) {
  share = std::clamp(share, 0.0, 1.0);
  // Rounded down, so a bar is full only at the end: a share of 0.999 gives 29 marks of 30 and 99%.
  const int filled = static_cast<int>(std::floor(share * kBarWidth));
  std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%3d%%  %.1fx real time",
                static_cast<int>(std::floor(share * 100.0)), speed);
  return text + numbers;
}

void ProgressBar::draw(TimeNs writtenNs) {
  const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  const double share =
      totalNs_ > 0 ? static_cast<double>(writtenNs) / static_cast<double>(totalNs_) : 1.0;
  // Ten seconds of video written in two seconds of real time give 5.0.
  const double speed = seconds > 0 ? static_cast<double>(writtenNs) / 1e9 / seconds : 0.0;
  std::fprintf(out_, "%s%s", live_ ? "\r" : "", line(share, speed).c_str());
  std::fflush(out_);
  open_ = true;
}

void ProgressBar::update(TimeNs writtenNs) {
  if (!live_) return;
  const Clock::time_point now = Clock::now();
  if (now - drawn_ < kRedrawEvery) return;
  drawn_ = now;
  draw(writtenNs);
}

void ProgressBar::finish(TimeNs writtenNs) {
  totalNs_ = std::max<TimeNs>(writtenNs, 1);
  draw(writtenNs);
  abandon();
}

void ProgressBar::abandon() {
  if (!open_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  open_ = false;
}

}  // namespace glix
