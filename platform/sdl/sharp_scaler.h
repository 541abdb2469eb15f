#pragma once

#include <SDL.h>

#include <string>

#include "platform/picture/window_layout.h"

namespace glix {

// Puts the picture texture on the renderer's output as a ScalePlan says: copied pixel for
// pixel at whole sizes, or enlarged by whole numbers into a texture of its own and blended
// from there to the final size. Owns that texture, made again when the plan changes size.
class SharpScaler {
 public:
  explicit SharpScaler(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SharpScaler();
  SharpScaler(const SharpScaler&) = delete;
  SharpScaler& operator=(const SharpScaler&) = delete;

  // Begins a frame: black, with `picture` in its place. On failure returns the SDL call that
  // failed and its error.
  std::string draw(SDL_Texture* picture, int pictureWidth, int pictureHeight,
                   const ScalePlan& plan);
  // Forgets the enlarged texture, which a lost render device took with it.
  void reset();

 private:
  std::string prepare(int width, int height);
  std::string enlarge(SDL_Texture* picture, int width, int height);

  SDL_Renderer* renderer_;
  SDL_Texture* enlarged_ = nullptr;
  int enlargedWidth_ = 0;
  int enlargedHeight_ = 0;
};

}  // namespace glix
