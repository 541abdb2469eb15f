// The picture blended to a size that is no whole multiple of it: a frame that blends only
// what a change reaches must come out as the same frame blended whole.
#include "platform/picture/blended_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace glix::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Writes `area` of a place `placeWidth` wide with the blended `pixels` of that area.
void paste(std::vector<std::uint32_t>& place, int placeWidth, PictureRect area,
           const std::vector<std::uint32_t>& pixels) {
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      place[static_cast<std::size_t>((area.y + y) * placeWidth + area.x + x)] =
          pixels[static_cast<std::size_t>(y * area.width + x)];
    }
  }
}

std::vector<std::uint32_t> blendWhole(const BlendedPicture& blended,
                                      const std::vector<std::uint32_t>& picture) {
  std::vector<std::uint32_t> out;
  blended.blend(picture, PictureRect{0, 0, blended.width(), blended.height()}, out);
  return out;
}

TEST(BlendedPicture, BlendingWhatAChangeReachesGivesTheFrameBlendedWhole) {
  // Full screen on 1920x1080 with and without the CRT's aspect, on 1366x768, and a window
  // smaller than the picture.
  const int outputs[][3] = {{1920, 1080, 0}, {1920, 1080, 1}, {1366, 768, 0}, {500, 300, 0}};
  std::mt19937 random(7);
  for (const auto& output : outputs) {
    const ScalePlan plan = planScaling(output[0], output[1], kWidth, kHeight, output[2] != 0);
    ASSERT_TRUE(plan.blend) << output[0] << "x" << output[1];
    BlendedPicture blended;
    blended.plan(kWidth, kHeight, plan);
    ASSERT_EQ(blended.width(), plan.place.width);
    ASSERT_EQ(blended.height(), plan.place.height);

    // Cells of the 16 colours, 16x16 pixels each, as the text screen draws them.
    std::vector<std::uint32_t> picture(kWidth * kHeight);
    const auto cellColour = [&random] {
      return 0xFF000000u | static_cast<std::uint32_t>(random() & 0x00FFFFFFu);
    };
    for (int cell = 0; cell < 40 * 25; ++cell) {
      const std::uint32_t colour = cellColour();
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          picture[static_cast<std::size_t>((cell / 40 * 16 + y) * kWidth + cell % 40 * 16 + x)] =
              colour ^ static_cast<std::uint32_t>((x * 7 + y) % 3);
        }
      }
    }
    std::vector<std::uint32_t> shown = blendWhole(blended, picture);

    // A few changes, at the edges and inside, each drawn as the window draws a part.
    const PictureRect changes[] = {
        {0, 0, 16, 16}, {624, 384, 16, 16}, {160, 48, 32, 16}, {303, 200, 1, 1}, {0, 390, 640, 10}};
    for (const PictureRect& change : changes) {
      for (int y = change.y; y < change.y + change.height; ++y) {
        for (int x = change.x; x < change.x + change.width; ++x) {
          picture[static_cast<std::size_t>(y * kWidth + x)] = cellColour();
        }
      }
      const PictureRect area = blended.reach(change);
      std::vector<std::uint32_t> part;
      blended.blend(picture, area, part);
      paste(shown, plan.place.width, area, part);
      EXPECT_TRUE(shown == blendWhole(blended, picture))
          << output[0] << "x" << output[1] << ", a change at " << change.x << "," << change.y;
    }
    EXPECT_EQ(blended.reach(PictureRect{10, 10, 0, 0}).width, 0);
  }
}

TEST(BlendedPicture, EdgesStaySharpWithAtMostOneBlendedPixelBetweenTwoColours) {
  const ScalePlan plan = planScaling(1920, 1080, kWidth, kHeight, false);
  BlendedPicture blended;
  blended.plan(kWidth, kHeight, plan);
  // Black and white columns by turns, one picture pixel each: the hardest case.
  std::vector<std::uint32_t> picture(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      picture[static_cast<std::size_t>(y * kWidth + x)] = x % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  std::vector<std::uint32_t> row;
  blended.blend(picture, PictureRect{0, 100, plan.place.width, 1}, row);
  int mixedInARow = 0;
  for (std::size_t x = 0; x < row.size(); ++x) {
    const bool pure = row[x] == 0xFF000000u || row[x] == 0xFFFFFFFFu;
    mixedInARow = pure ? 0 : mixedInARow + 1;
    EXPECT_LE(mixedInARow, 1) << "column " << x;
    EXPECT_EQ(row[x] >> 24, 0xFFu) << "column " << x;  // opaque throughout
  }
  // Every picture column shows, none dropped: both colours on either side of each blend.
  int changes = 0;
  for (std::size_t x = 1; x < row.size(); ++x) changes += row[x] != row[x - 1] ? 1 : 0;
  EXPECT_GE(changes, kWidth - 1);
}

}  // namespace
}  // namespace glix::testing
