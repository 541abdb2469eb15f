#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "console/machine/host.h"
#include "console/machine/text_screen.h"
#include "platform/picture/screen_picture.h"
#include "platform/picture/window_layout.h"
#include "platform/sdl/sharp_scaler.h"

namespace glix {

// Puts the screen's picture in the window, and only when it changed: a frame draws the cells
// that changed since the last, uploads only their area to the picture's texture and, where
// the renderer keeps its window surface between frames (SDL's software renderer), sends only
// that area to the display, at a whole scale and at any other (SharpScaler). A frame is
// whole when asked (an expose, a lost device) and when the window's size changed.
class FramePresenter {
 public:
  FramePresenter(SDL_Window* window, SDL_Renderer* renderer, ScreenPicture& picture,
                 bool crtAspect);
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // The picture's texture, made afresh; false when the renderer refuses it.
  bool makeTexture();
  // Shows what changed of `screen` (null before the game connects), or all of it when
  // `whole`. On failure returns the SDL call that failed and its error; the next frame is then
  // whole. A frame with nothing new shows nothing.
  std::string present(const TextScreen* screen, bool whole);
  // Every texture went with the render device; they are made afresh at the next frame.
  void deviceReset();

  // The display's frame interval: frames come no more often than this.
  TimeNs frameIntervalNs() const;
  // What the last frame sent to the display, in window pixels, and how many were sent.
  PictureRect lastShownArea() const { return lastShown_; }
  std::uint64_t framesShown() const { return framesShown_; }

 private:
  std::string drawWhole(const TextScreen* screen);
  // True when the frame could be drawn as a part; false when it must be drawn whole.
  bool drawPart(PictureRect changed, const ScalePlan& plan, std::string& problem);
  std::string upload(PictureRect area);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  ScreenPicture& picture_;
  bool crtAspect_;
  // Whether the renderer's output keeps the last frame's pixels, so a part can be redrawn.
  bool keepsItsSurface_;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<SharpScaler> scaler_;
  ScalePlan shownPlan_{};
  int shownWidth_ = 0;  // the output size of the last whole frame; 0 for none
  int shownHeight_ = 0;
  PictureRect lastShown_{0, 0, 0, 0};
  std::uint64_t framesShown_ = 0;
};

}  // namespace glix
