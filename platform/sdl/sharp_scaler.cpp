/*
 * Draws the picture into the window's frame, in one copy or, when the plan blends, in two. The
 * first copy of a blend goes unsmoothed into enlarged_, and the second scales that smoothly to its
 * final place. draw() clears and fills the frame but does not present it, which is left to the
 * caller. Errors come back as text, and an empty string means success.
 */
#include "platform/sdl/sharp_scaler.h"

namespace glix {

namespace {

std::string failed(const char* call) { return std::string(call) + ": " + SDL_GetError(); }

}  // namespace

// Must run while the renderer still exists, since destroying a renderer frees its textures too.
SharpScaler::~SharpScaler() { reset(); }

void SharpScaler::reset() {
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  enlarged_ = nullptr;
  enlargedWidth_ = 0;
  enlargedHeight_ = 0;
}

std::string SharpScaler::prepare(int width, int height) {
  if (enlarged_ != nullptr && width == enlargedWidth_ && height == enlargedHeight_) return "";
  reset();
  enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                width, height);
  if (enlarged_ == nullptr) return failed("SDL_CreateTexture");
  enlargedWidth_ = width;
  enlargedHeight_ = height;
  // Linear filtering serves the second copy, where the remaining scale need not be a whole number.
  if (SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear) != 0) {
    reset();
    return failed("SDL_SetTextureScaleMode");
  }
  return "";
}

std::string SharpScaler::enlarge(SDL_Texture* picture, int width, int height) {
  std::string problem = prepare(width, height);
  if (!problem.empty()) return problem;
  // Drawn in full every frame, so a target the renderer lost comes back by itself.
  if (SDL_SetRenderTarget(renderer_, enlarged_) != 0) return failed("SDL_SetRenderTarget");
  if (SDL_RenderCopy(renderer_, picture, nullptr, nullptr) != 0) problem = failed("SDL_RenderCopy");
  // The window becomes the target again even after a failed copy, or later drawing would land in
  // the texture; the first error is the one reported.
  if (SDL_SetRenderTarget(renderer_, nullptr) != 0 && problem.empty()) {
    problem = failed("SDL_SetRenderTarget");
  }
  return problem;
}

std::string SharpScaler::draw(SDL_Texture* picture, int pictureWidth, int pictureHeight,
                              const ScalePlan& plan) {
  if (SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest) != 0) {
    return failed("SDL_SetTextureScaleMode");
  }
  SDL_Texture* source = picture;
  // A 320 by 200 picture with prescales 3 and 4 is first enlarged to 960 by 800.
  if (plan.blend) {
    // Enlarged before the window's frame is begun, so that no renderer has to keep the
    // frame across a change of target.
    const std::string problem =
        enlarge(picture, pictureWidth * plan.prescaleX, pictureHeight * plan.prescaleY);
    if (!problem.empty()) return problem;
    source = enlarged_;
  }
  if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0) return failed("SDL_SetRenderDrawColor");
  if (SDL_RenderClear(renderer_) != 0) return failed("SDL_RenderClear");
  const SDL_Rect place{plan.place.x, plan.place.y, plan.place.width, plan.place.height};
  if (SDL_RenderCopy(renderer_, source, nullptr, &place) != 0) return failed("SDL_RenderCopy");
  return "";
}

}  // namespace glix
