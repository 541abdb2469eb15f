#pragma once

#include <cstdint>
#include <string>

// The calls the web host makes into its page (page/page.js), one browser job each. Times
// are in milliseconds or seconds, as the browser counts them.
namespace glix::page {

// The picture the canvas shows, `width` x `height` RGBA pixels at `pixels`, which stay where
// they are; and the part of it that changed, to be shown at the next animation frame.
void showPicture(const std::uint32_t* pixels, int width, int height);
void pictureChanged(int x, int y, int width, int height);
// The text screen's cells (platform/web/screen_cells.h) are at a new revision.
void screenChanged(double revision);

// Gives the browser control until `ms` have passed or the page wakes the game (a key, the
// tab hidden or shown); a negative `ms` waits for the page alone.
void wait(double ms);

void setPaused(bool paused);
bool tabHidden();
void toggleFullScreen();

// The font file's bytes, once the page has fetched and unpacked them; its size first, -1
// when the page could not have it (and has said why).
int fontSize();
void copyFont(std::uint8_t* bytes);

// A tone of the queue handed to the page's tone renderer: its timer divisor, its length in
// fast ticks and its start on the game's clock, which now reads `nowNs`. Nanoseconds are
// whole numbers well inside a double's exact range.
void playTone(int divisor, double lengthFastTicks, double startNs, double nowNs);
void stopTones(double nowNs);
void pauseSound(bool paused, double nowNs);
// A tone as the game asked for it, before any queueing, for the page's tone log.
void logToneRequest(double frequency, double lengthClockTicks);

// The first gamepad's left stick (-1 to 1 each way) and D-pad; false when there is no pad.
struct PadState {
  float x = 0.0f;
  float y = 0.0f;
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
};
bool readPad(PadState& pad);

// The unit of the game's waits asked for in the page's address (?wait-count-us=), as it is
// written there; empty when none is asked for.
std::string waitCountUsAsked();
// A problem the page shows beside the game until the page is left, such as a part of its
// address that it cannot take; one of each `kind`.
void showProblem(const char* kind, const std::string& text);
void programEnded(const char* message);

}  // namespace glix::page
