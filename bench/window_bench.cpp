// Frame cost of the window: cells into pixels, and a whole frame through SDL's software
// renderer onto a surface at scales 1 and 2.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "console/machine/text_screen.h"
#include "platform/picture/screen_picture.h"
#include "platform/picture/window_layout.h"

namespace glix {
namespace {

// A busy screen: every cell a different glyph and colour.
TextScreen busyScreen() {
  TextScreen screen;
  screen.setWidth(40);
  for (int cell = 0; cell < 40 * 25; ++cell) {
    // Each cell takes two bytes, the glyph at the even address and the colour at the odd one.
    // Glyph codes step by 7 and wrap at 256, so cell 36 gets 252 and cell 37 gets 3. Colours run
    // from 1 to 15, never 0.
    screen.pokeByte(static_cast<float>(2 * cell), (cell * 7) % 256);
    screen.pokeByte(static_cast<float>(2 * cell + 1), 1 + cell % 15);
  }
  return screen;
}

void BM_DrawAllCells(benchmark::State& state) {
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  ScreenPicture renderer(font);
  const TextScreen screen = busyScreen();
  for (auto _ : state) {
    // The screen stays the same from pass to pass, so the picture is invalidated before each draw
    // to make every pass pay for all the cells.
    renderer.invalidate();
    benchmark::DoNotOptimize(renderer.draw(screen));
  }
}
BENCHMARK(BM_DrawAllCells)->Unit(benchmark::kMicrosecond);

// range(0): the whole-number scale of the picture on the surface.
void BM_SoftwareRendererFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  ScreenPicture renderer(font);
  const TextScreen screen = busyScreen();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, 640 * scale, 400 * scale, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture =
      SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                        renderer.pictureWidth(), renderer.pictureHeight());
  if (texture == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const PictureRect place = fitPicture(640 * scale, 400 * scale, renderer.pictureWidth(),
                                       renderer.pictureHeight(), false);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  for (auto _ : state) {
    renderer.invalidate();
    renderer.draw(screen);
    // SDL wants the length of a row in bytes, and an ARGB8888 pixel has 4: a picture 640 pixels
    // wide would give 2560.
    SDL_UpdateTexture(texture, nullptr, renderer.pixels().data(), renderer.pictureWidth() * 4);
    SDL_RenderClear(sdlRenderer);
    SDL_RenderCopy(sdlRenderer, texture, nullptr, &target);
    // SDL may queue the clear and the copy until the present, so it has to be inside the timed
    // loop for their cost to count.
    SDL_RenderPresent(sdlRenderer);
  }
  // Freed in reverse order of creation: the texture belongs to the renderer, which draws into the
  // surface.
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(sdlRenderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_SoftwareRendererFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glix
