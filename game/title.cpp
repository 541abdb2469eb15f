#include "game/title.h"

#include <array>
#include <string_view>

#include "game/prompts.h"
#include "game/screen_lines.h"

namespace glix {

namespace {

// The floor of stepDelay for each skill digit: 1 easy, 2 difficult (index 0 unused).
constexpr std::array<float, 3> skillFloors{0, 30, 20};

constexpr ScreenLine kTitleHeading[] = {
    {{8, 16}, 9, "Welcome to"},
    {{12, 14}, 5, "GLIX OF TOVAL"},
};

// Drawn once the worm has crossed row 18, which the second line of the hint then takes.
constexpr ScreenLine kTitleBody[] = {
    {{14, 11}, 14, "By Zandervollimark"},
    {{17, 8}, 11, "Use arrow key to play or"},
    {{18, 5}, 11, "joystick to control your worm."},
    {{20, 11}, 6, "Choose skill level:"},
    {{22, 8}, 6, kSkillPrompt},
};

constexpr int kCrawlRow = 18;
constexpr int kCrawlBodyColour = 10;
constexpr int kCrawlHeadColour = 12;
constexpr std::string_view kCrawlBody = "\x0f\x0f\x0f\x0f";  // four body glyphs
constexpr std::string_view kCrawlHead = "\x01";
constexpr int kCrawlFirstStep = 5;
constexpr int kCrawlLastStep = 35;
constexpr float kCrawlToneHz = 500;
constexpr float kCrawlToneClockTicks = 0.5f;
// Only the first title of a program run crawls slowly.
constexpr float kFastCrawlDelay = 50;

// Waits for "1" or "2". Every other poll, an empty one included, throws one random number
// away: the generator is never seeded, so the time the player takes to choose is what
// varies the mushrooms' places from one run to the next.
int readSkillDigit(Console& console) {
  for (;;) {
    const KeyString key = console.readKey();
    if (key.is('1')) return 1;
    if (key.is('2')) return 2;
    console.random(1);
  }
}

}  // namespace

void showTitle(Game& game) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  screen.locate(kTitleHeading[0].at);
  screen.setCursorVisible(0);
  printLines(screen, kTitleHeading);
  titleCrawl(game);
  printLines(screen, kTitleBody);
  game.state.minStepDelay = skillFloors[static_cast<std::size_t>(readSkillDigit(game.console))];
}

float chosenSkill(const GameState& state) {
  for (std::size_t skill = 1; skill < skillFloors.size(); ++skill) {
    if (state.minStepDelay == skillFloors[skill]) return static_cast<float>(skill);
  }
  return 0;
}

void titleCrawl(Game& game) {
  TextScreen& screen = game.screen();
  screen.locate({kCrawlRow, 1});
  screen.setColor(kCrawlBodyColour);
  screen.printText(kCrawlBody);
  screen.setColor(kCrawlHeadColour);
  screen.printText(kCrawlHead);
  screen.newLine();
  // Each step blanks the cell four behind the newest body cells, so an eight-cell figure
  // (blank, three old body cells, four new ones, head) moves one column to the right.
  for (int step = kCrawlFirstStep; step <= kCrawlLastStep; ++step) {
    screen.setColor(kCrawlBodyColour);
    printLineAt(screen, {kCrawlRow, step - 4}, " ");
    screen.locate({kCrawlRow, step});
    screen.printText(kCrawlBody);
    game.console.playTone(kCrawlToneHz, kCrawlToneClockTicks);
    screen.setColor(kCrawlHeadColour);
    screen.printText(kCrawlHead);
    screen.newLine();
    game.console.waitCounts(game.state.crawlDelay);
  }
  // The last figure covers columns 32 to 39; column 40 is never written.
  printLineAt(screen, {kCrawlRow, 32}, "        ");
  if (game.state.crawlDelay > kFastCrawlDelay) game.state.crawlDelay -= kFastCrawlDelay;
}

}  // namespace glix
