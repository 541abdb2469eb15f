/*
 * Carries calls from the game into the browser page: each function in glix::page hands its
 * arguments to a JavaScript body, which works on glixPage, glixMessages or the document. Flags
 * cross as 0 or 1, text and buffers as addresses in the module's memory. The calls run straight
 * through, except wait and fontSize, which suspend the C++ side until a promise settles. fontSize
 * has to come before copyFont, which needs the font already there.
 */
#include "platform/web/page_calls.h"

#include <emscripten.h>

#include "platform/common/titles.h"

// Each call is one line into the page's own script, where the browser work is done.
// clang-format off
EM_JS(void, glix_show_picture, (const void* pixels, int width, int height), {
  glixPage.showPicture(pixels, width, height);
});
EM_JS(void, glix_picture_changed, (int x, int y, int width, int height), {
  glixPage.pictureChanged(x, y, width, height);
});
EM_JS(void, glix_screen_changed, (double revision), { glixPage.screenChanged(revision); });
// The await suspends the C++ stack and lets the browser's event loop run, so page handlers may
// call the module's exports before this returns.
EM_ASYNC_JS(void, glix_wait, (double ms), { await glixPage.wait(ms); });
EM_JS(void, glix_set_paused, (int paused, const char* title), {
  glixPage.setPaused(paused !== 0, UTF8ToString(title));
});
EM_JS(int, glix_tab_is_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, glix_toggle_full_screen, (), { glixPage.toggleFullScreen(); });
EM_ASYNC_JS(int, glix_font_size, (), {
  const font = await glixPage.font;
  return font ? font.length : -1;
});
// `bytes` is the offset in HEAPU8 where the copy starts; the whole of fontBytes is written, so the
// buffer must have room for it.
EM_JS(void, glix_copy_font, (void* bytes), { HEAPU8.set(glixPage.fontBytes, bytes); });
EM_JS(void, glix_play_tone, (int divisor, double lengthFastTicks, double startNs, double nowNs), {
  glixPage.sound.play(divisor, lengthFastTicks, startNs, nowNs);
});
EM_JS(void, glix_stop_tones, (double nowNs), { glixPage.sound.stopAll(nowNs); });
EM_JS(void, glix_pause_sound, (int paused, double nowNs), {
  glixPage.sound.setPaused(paused !== 0, nowNs);
});
EM_JS(void, glix_log_tone_request, (double frequency, double lengthClockTicks), {
  glixPage.logTone({frequency: frequency, lengthClockTicks: lengthClockTicks});
});
// HEAPF32 is indexed in floats, so the byte address is divided by 4: address 1024 becomes index
// 256.
EM_JS(int, glix_read_pad, (float* state), { return glixPage.readPad(HEAPF32, state >> 2); });
// At most `size` bytes are written, closing zero included, but the length returned is the uncut
// text's, which lets the caller notice a cut.
EM_JS(int, glix_wait_count_us_asked, (char* text, int size), {
  const asked = glixPage.waitCountUsAsked();
  stringToUTF8(asked, text, size);
  return asked.length;
});
EM_JS(void, glix_show_problem, (const char* kind, const char* text), {
  glixMessages.problem(UTF8ToString(kind), UTF8ToString(text));
});
EM_JS(void, glix_program_ended, (const char* message), {
  glixPage.programEnded(UTF8ToString(message));
});
// clang-format on

namespace glix::page {

void showPicture(const std::uint32_t* pixels, int width, int height) {
  glix_show_picture(pixels, width, height);
}
void pictureChanged(int x, int y, int width, int height) {
  glix_picture_changed(x, y, width, height);
}
void screenChanged(double revision) { glix_screen_changed(revision); }
void wait(double ms) { glix_wait(ms); }
// The page's title is the native hosts' own, so that the words are written once.
void setPaused(bool paused) {
  glix_set_paused(paused ? 1 : 0, paused ? kPausedGameTitle : kGameTitle);
}
bool tabHidden() { return glix_tab_is_hidden() != 0; }
void toggleFullScreen() { glix_toggle_full_screen(); }
int fontSize() { return glix_font_size(); }
void copyFont(std::uint8_t* bytes) { glix_copy_font(bytes); }
void playTone(int divisor, double lengthFastTicks, double startNs, double nowNs) {
  glix_play_tone(divisor, lengthFastTicks, startNs, nowNs);
}
void stopTones(double nowNs) { glix_stop_tones(nowNs); }
void pauseSound(bool paused, double nowNs) { glix_pause_sound(paused ? 1 : 0, nowNs); }
void logToneRequest(double frequency, double lengthClockTicks) {
  glix_log_tone_request(frequency, lengthClockTicks);
}

bool readPad(PadState& pad) {
  // x, y, then the D-pad's left, right, up and down as 0 or 1.
  float state[6] = {};
  // With no pad, the caller's `pad` keeps its old values.
  if (glix_read_pad(state) == 0) return false;
  pad = PadState{state[0],         state[1],         state[2] != 0.0f,
                 state[3] != 0.0f, state[4] != 0.0f, state[5] != 0.0f};
  return true;
}

std::string waitCountUsAsked() {
  // Longer than any number the rule takes; a text cut short here is refused all the same.
  char text[64] = {};
  const int length = glix_wait_count_us_asked(text, sizeof text);
  // 63 plain characters fit beside the closing zero and come back whole; of 64, the first 63 are
  // kept and "..." marks the cut.
  return length < static_cast<int>(sizeof text) ? std::string(text) : std::string(text) + "...";
}
void showProblem(const char* kind, const std::string& text) {
  // The text is decoded during the call, so the pointer need not outlive it.
  glix_show_problem(kind, text.c_str());
}
void programEnded(const char* message) { glix_program_ended(message); }

}  // namespace glix::page
