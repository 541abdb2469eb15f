#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/blended_picture.h"
#include "platform/picture/screen_picture.h"
#include "platform/picture/window_layout.h"

namespace glix {

// Puts the picture on the renderer's output as a ScalePlan says: its texture copied pixel
// for pixel at whole sizes, or, at any other size, blended to its place's size here
// (BlendedPicture) into a texture of that size, which is then copied as it is. Blended so,
// a frame that changed a few cells costs no more at a size that is not whole than at one
// that is: only the pixels those cells reach are blended, uploaded and drawn. Owns that
// texture, made again when the place changes size.
class SharpScaler {
 public:
  explicit SharpScaler(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SharpScaler();
  SharpScaler(const SharpScaler&) = delete;
  SharpScaler& operator=(const SharpScaler&) = delete;

  // Begins a frame: black, with the picture in its place; `texture` holds the picture's
  // pixels. On failure returns the SDL call that failed and its error.
  std::string draw(SDL_Texture* texture, const ScreenPicture& picture, const ScalePlan& plan);
  // Draws over the last frame, drawn whole at the same plan, what the picture's `changed`
  // area reaches, and says where in the output (`drawn`). On failure returns the SDL call
  // that failed and its error.
  std::string drawPart(SDL_Texture* texture, const ScreenPicture& picture, PictureRect changed,
                       const ScalePlan& plan, SDL_Rect& drawn);
  // Forgets the blended texture, which a lost render device took with it.
  void reset();

 private:
  std::string prepare(const ScreenPicture& picture, const ScalePlan& plan);
  // Blends `area` of the place and uploads it to the blended texture.
  std::string blendInto(const ScreenPicture& picture, PictureRect area);

  SDL_Renderer* renderer_;
  SDL_Texture* blended_ = nullptr;
  int blendedWidth_ = 0;
  int blendedHeight_ = 0;
  BlendedPicture blend_;
  std::vector<std::uint32_t> scratch_;
};

}  // namespace glix
