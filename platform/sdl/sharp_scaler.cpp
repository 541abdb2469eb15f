/*
 * Draws a picture through an SDL renderer, either copying the caller's texture straight to its
 * place or first blending the pixels to the place's size in a streaming texture kept between
 * frames. A whole draw clears the output and refills everything; a partial draw adds only the
 * changed area and relies on what the last whole draw left in the output, the blended texture and
 * the scale mode. Errors travel back as text, empty meaning success, and neither kind of draw
 * presents the frame.
 */
#include "platform/sdl/sharp_scaler.h"

namespace glix {

namespace {

std::string failed(const char* call) { return std::string(call) + ": " + SDL_GetError(); }

}  // namespace

SharpScaler::~SharpScaler() { reset(); }

void SharpScaler::reset() {
  if (blended_ != nullptr) SDL_DestroyTexture(blended_);
  blended_ = nullptr;
  blendedWidth_ = 0;
  blendedHeight_ = 0;
}

// Gives the blender its plan on every call, but remakes the texture only when the place's size
// differs, so pixels blended earlier survive for partial draws.
std::string SharpScaler::prepare(const ScreenPicture& picture, const ScalePlan& plan) {
  blend_.plan(picture.pictureWidth(), picture.pictureHeight(), plan);
  const int width = plan.place.width;
  const int height = plan.place.height;
  if (blended_ != nullptr && width == blendedWidth_ && height == blendedHeight_) return "";
  // Clears the stored size too, so if creation fails the next call tries again.
  reset();
  blended_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (blended_ == nullptr) return failed("SDL_CreateTexture");
  blendedWidth_ = width;
  blendedHeight_ = height;
  return "";
}

std::string SharpScaler::blendInto(const ScreenPicture& picture, PictureRect area) {
  if (area.width <= 0 || area.height <= 0) return "";
  blend_.blend(picture.pixels(), area, scratch_);
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  // The pitch is in bytes and rows are packed to the area's width: 10 pixels of 4 bytes make 40.
  if (SDL_UpdateTexture(blended_, &rect, scratch_.data(),
                        area.width * static_cast<int>(sizeof scratch_[0])) != 0) {
    return failed("SDL_UpdateTexture");
  }
  return "";
}

std::string SharpScaler::draw(SDL_Texture* texture, const ScreenPicture& picture,
                              const ScalePlan& plan) {
  SDL_Texture* source = texture;
  if (plan.blend) {
    // Blended in full, so a texture the renderer lost comes back whole.
    std::string problem = prepare(picture, plan);
    if (problem.empty()) {
      problem = blendInto(picture, PictureRect{0, 0, plan.place.width, plan.place.height});
    }
    if (!problem.empty()) return problem;
    source = blended_;
  }
  if (SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest) != 0) {
    return failed("SDL_SetTextureScaleMode");
  }
  if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0) return failed("SDL_SetRenderDrawColor");
  if (SDL_RenderClear(renderer_) != 0) return failed("SDL_RenderClear");
  const SDL_Rect place{plan.place.x, plan.place.y, plan.place.width, plan.place.height};
  if (SDL_RenderCopy(renderer_, source, nullptr, &place) != 0) return failed("SDL_RenderCopy");
  return "";
}

std::string SharpScaler::drawPart(SDL_Texture* texture, const ScreenPicture& picture,
                                  PictureRect changed, const ScalePlan& plan, SDL_Rect& drawn) {
  if (plan.blend) {
    std::string problem = prepare(picture, plan);
    // Asked after prepare, which hands the blender the plan.
    const PictureRect area = blend_.reach(changed);
    if (problem.empty()) problem = blendInto(picture, area);
    if (!problem.empty()) return problem;
    const SDL_Rect source{area.x, area.y, area.width, area.height};
    drawn = SDL_Rect{plan.place.x + area.x, plan.place.y + area.y, area.width, area.height};
    if (SDL_RenderCopy(renderer_, blended_, &source, &drawn) != 0) return failed("SDL_RenderCopy");
    return "";
  }
  // A whole scale: each of the picture's pixels is a square of the output's.
  const int scaleX = plan.place.width / picture.pictureWidth();
  const int scaleY = plan.place.height / picture.pictureHeight();
  const SDL_Rect source{changed.x, changed.y, changed.width, changed.height};
  // With a place 1280 wide at x 10 and a picture 640 wide, scaleX is 2, so a change at x 8, 8
  // wide, lands at x 26, 16 wide.
  drawn = SDL_Rect{plan.place.x + changed.x * scaleX, plan.place.y + changed.y * scaleY,
                   changed.width * scaleX, changed.height * scaleY};
  if (SDL_RenderCopy(renderer_, texture, &source, &drawn) != 0) return failed("SDL_RenderCopy");
  return "";
}

}  // namespace glix
