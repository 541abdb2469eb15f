#include "platform/picture/picture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "sdl_fixture.h"
#include "window_fixture.h"

namespace glix {
namespace {

using testing::ScopedEnv;
using testing::TempFile;

std::string folderOf(const TempFile& file) { return file.path().substr(0, file.path().rfind('/')); }

TEST(PictureFile, ThePicturesFolderWhenItIsAFolderElseTheCurrentOne) {
  const TempFile plainFile{{1}, "not-a-folder"};
  const struct {
    std::optional<std::string> setting;
    std::string folder;
  } cases[] = {
      {std::nullopt, "."},
      {"", "."},
      {"/nonexistent/pictures", "."},
      {plainFile.path(), "."},
      {folderOf(plainFile), folderOf(plainFile)},
  };
  for (const auto& c : cases) {
    const ScopedEnv pictures("XDG_PICTURES_DIR", c.setting.value_or(""));
    if (!c.setting) unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(pictureFolder(), c.folder) << c.setting.value_or("(unset)");
  }
}

TEST(PictureFile, NamedByTheLocalDateAndTime) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 24;
  local.tm_hour = 23;
  local.tm_min = 1;
  local.tm_sec = 2;
  EXPECT_EQ(pictureName(local), "glix-2026-12-24-230102.png");
}

TEST(PictureFile, ASecondPictureOfTheSameSecondTakesTheNextNumber) {
  const TempFile anchor{{}, "unused"};
  const std::string folder = folderOf(anchor);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string first = folder + "/" + pictureName(local);
  EXPECT_EQ(newPicturePath(folder, now), first);
  std::FILE* taken = std::fopen(first.c_str(), "wb");
  ASSERT_NE(taken, nullptr);
  std::fclose(taken);
  const std::string second = newPicturePath(folder, now);
  std::remove(first.c_str());
  EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
}

}  // namespace
}  // namespace glix
