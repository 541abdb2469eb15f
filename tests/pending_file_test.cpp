// A video's file is never written over unless asked, not even by a file that takes its name
// while the video is being written.
#include "platform/video/pending_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "odd_files.h"
#include "platform/video/video_error.h"

namespace glix::testing {
namespace {

std::string textOf(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(PendingFile, ReplacesAFileOfItsNameOnlyWhenAsked) {
  const OddFiles files;
  const std::string video = files.file("game.mp4", "the player's");
  EXPECT_THROW(PendingFile(video, false), VideoError);
  EXPECT_EQ(textOf(video), "the player's");

  {
    PendingFile pending(video, true);
    ASSERT_EQ(::write(pending.fd(), "new", 3), 3);
    pending.commit();
  }
  EXPECT_EQ(textOf(video), "new");

  // A file that takes the name while the video is written stays, and the video goes.
  const std::string other = files.path("other.mp4");
  {
    PendingFile pending(other, false);
    ASSERT_EQ(::write(pending.fd(), "new", 3), 3);
    (void)files.file("other.mp4", "came meanwhile");
    EXPECT_THROW(pending.commit(), VideoError);
  }
  EXPECT_EQ(textOf(other), "came meanwhile");
  // Nothing else is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.folder()), {}), 2);

  {
    PendingFile pending(files.path("fresh.mp4"), false);
    ASSERT_EQ(::write(pending.fd(), "new", 3), 3);
    pending.commit();
  }
  EXPECT_EQ(textOf(files.path("fresh.mp4")), "new");
}

}  // namespace
}  // namespace glix::testing
