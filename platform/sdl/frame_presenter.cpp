/*
 * Carries a text screen through the picture's pixels and a streaming texture to the window.
 * present() chooses the path: a changed area goes through upload() and drawPart(), while
 * drawWhole() uploads and draws everything and records the scaling plan and output size that later
 * partial frames rely on. A shownWidth_ of 0 marks that no earlier frame can be built on; failed
 * frames and lost or remade textures set it, which sends the next frame down the whole path.
 */
#include "platform/sdl/frame_presenter.h"

#include <cstring>

namespace glix {

namespace {

constexpr int kUsualRefreshHz = 60;

// Call this straight after the failure, before another SDL call can replace the error text.
std::string failed(const char* call) { return std::string(call) + ": " + SDL_GetError(); }

// A failed query counts as not kept, which costs only whole redraws.
bool keepsSurface(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The software renderer draws straight into the window's surface, which stays as drawn;
  // the others draw into back buffers whose contents are gone after each frame.
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
         std::strcmp(info.name, "software") == 0;
}

}  // namespace

FramePresenter::FramePresenter(SDL_Window* window, SDL_Renderer* renderer, ScreenPicture& picture,
                               bool crtAspect)
    : window_(window),
      renderer_(renderer),
      picture_(picture),
      crtAspect_(crtAspect),
      keepsItsSurface_(keepsSurface(renderer)),
      scaler_(std::make_unique<SharpScaler>(renderer)) {}

// The window and renderer are borrowed; the renderer must still exist here, as the textures belong
// to it.
FramePresenter::~FramePresenter() {
  scaler_.reset();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool FramePresenter::makeTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               picture_.pictureWidth(), picture_.pictureHeight());
  // The new texture holds none of the picture yet, so no cell may count as already drawn.
  picture_.invalidate();
  shownWidth_ = 0;
  return texture_ != nullptr;
}

void FramePresenter::deviceReset() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  scaler_->reset();
  picture_.invalidate();
  shownWidth_ = 0;
}

TimeNs FramePresenter::frameIntervalNs() const {
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kUsualRefreshHz;
  // At 60 Hz this is 16666666 ns, the fraction dropped.
  return 1000 * kNsPerMs / hz;
}

std::string FramePresenter::upload(PictureRect area) {
  const auto& pixels = picture_.pixels();
  const int pitch = picture_.pictureWidth() * static_cast<int>(sizeof pixels[0]);
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  // The pitch spans a full picture row, so SDL steps down the area inside the larger buffer. With
  // a picture 640 wide, an area at x 16, y 2 starts at pixel 2 * 640 + 16 = 1296.
  const std::size_t first =
      static_cast<std::size_t>(area.y) * static_cast<std::size_t>(picture_.pictureWidth()) +
      static_cast<std::size_t>(area.x);
  if (SDL_UpdateTexture(texture_, &rect, pixels.data() + first, pitch) != 0) {
    return failed("SDL_UpdateTexture");
  }
  return "";
}

std::string FramePresenter::present(const TextScreen* screen, bool whole) {
  // After a failure texture_ stays null, so the next frame tries again.
  if (texture_ == nullptr && !makeTexture()) return failed("SDL_CreateTexture");
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    shownWidth_ = 0;
    return failed("SDL_GetRendererOutputSize");
  }
  if (whole || width != shownWidth_ || height != shownHeight_) return drawWhole(screen);
  if (screen == nullptr || !picture_.draw(*screen)) return "";  // nothing new to show
  const PictureRect changed = picture_.changedArea();
  std::string problem = upload(changed);
  // True from drawPart means finished, not succeeded: problem tells which. A failed upload skips
  // drawPart altogether.
  if (!problem.empty() || drawPart(changed, shownPlan_, problem)) {
    // The picture has already taken these changes in, so a later partial frame would miss them.
    if (!problem.empty()) shownWidth_ = 0;
    return problem;
  }
  // The cells were drawn above; null makes drawWhole use the pixels as they stand.
  return drawWhole(nullptr);
}

bool FramePresenter::drawPart(PictureRect changed, const ScalePlan& plan, std::string& problem) {
  // The division rounds down, so multiplying back tests for an exact scale: 1280 over 640 gives 2
  // and passes, 1000 gives 1 and fails.
  const int scaleX = plan.place.width / picture_.pictureWidth();
  const int scaleY = plan.place.height / picture_.pictureHeight();
  const bool wholeScale = !plan.blend && scaleX > 0 && scaleY > 0 &&
                          plan.place.width == scaleX * picture_.pictureWidth() &&
                          plan.place.height == scaleY * picture_.pictureHeight();
  // A renderer that does not keep its output between frames must draw it all again.
  if ((!wholeScale && !plan.blend) || !keepsItsSurface_) return false;
  SDL_Rect target{};
  problem = scaler_->drawPart(texture_, picture_, changed, plan, target);
  if (!problem.empty()) return true;
  // Drawn into the window's surface; only that part of it goes to the display.
  if (SDL_RenderFlush(renderer_) != 0) {
    problem = failed("SDL_RenderFlush");
    return true;
  }
  if (SDL_UpdateWindowSurfaceRects(window_, &target, 1) != 0) {
    problem = failed("SDL_UpdateWindowSurfaceRects");
    return true;
  }
  lastShown_ = PictureRect{target.x, target.y, target.w, target.h};
  ++framesShown_;
  return true;
}

std::string FramePresenter::drawWhole(const TextScreen* screen) {
  if (screen != nullptr) {
    picture_.invalidate();
    picture_.draw(*screen);
  }
  int width = 0;
  int height = 0;
  std::string problem;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    problem = failed("SDL_GetRendererOutputSize");
  }
  if (problem.empty()) {
    problem = upload(PictureRect{0, 0, picture_.pictureWidth(), picture_.pictureHeight()});
  }
  const ScalePlan plan =
      planScaling(width, height, picture_.pictureWidth(), picture_.pictureHeight(), crtAspect_);
  if (problem.empty()) {
    problem = scaler_->draw(texture_, picture_, plan);
  }
  if (!problem.empty()) {
    // Drawn whole at the next frame, with textures made afresh in case the device lost them.
    picture_.invalidate();
    scaler_->reset();
    shownWidth_ = 0;
    return problem;
  }
  SDL_RenderPresent(renderer_);
  // Recorded only once the frame is out, so partial frames land where this one was placed.
  shownPlan_ = plan;
  shownWidth_ = width;
  shownHeight_ = height;
  lastShown_ = PictureRect{0, 0, width, height};
  ++framesShown_;
  return "";
}

}  // namespace glix
