/*
 * Checks where a saved picture goes and under what name. The folder is looked up from environment
 * variables and the user-dirs.dirs file, which the tests set up in scratch folders; its parsing is
 * also tested directly on texts. The file tests pass one fixed time to createPictureFile and work
 * out the names it must try with stemAt, then occupy some of those names to see that the next free
 * one is taken and nothing already there is changed.
 */
#include "platform/picture/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "sdl_fixture.h"

namespace glix {
namespace {

using testing::ScopedEnv;

// A folder of its own, removed with all it holds.
class TempFolder {
 public:
  TempFolder() {
    // A writable array, because mkdtemp puts the real name over the X's in place.
    char pattern[] = "/tmp/glix-pictures-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string readText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The full path of a picture taken at `now` without its last four characters, ".png", so that a
// test can append "-2.png" and so on. It uses local time, as the names do.
std::string stemAt(const std::string& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = pictureName(local);
  return folder + "/" + name.substr(0, name.size() - 4);
}

TEST(PictureFile, ThePicturesFolderFromTheEnvironmentThenUserDirsElseTheCurrentOne) {
  const TempFolder config;
  const TempFolder home;
  std::filesystem::create_directory(home / "Bilder");
  writeText(config / "plain-file", "x");
  // The variable wins when it names an existing folder. When it is unset or empty, user-dirs.dirs
  // decides, and the current folder is the last resort. A path that is missing or is a plain file
  // counts as no folder.
  const struct {
    std::optional<std::string> variable;
    std::optional<std::string> userDirs;  // the text of user-dirs.dirs, if there is one
    std::string folder;
  } cases[] = {
      {std::nullopt, std::nullopt, "."},
      {"", std::nullopt, "."},
      {"/nonexistent/pictures", std::nullopt, "."},
      {config / "plain-file", std::nullopt, "."},
      {config.path(), std::nullopt, config.path()},
      {std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"", "XDG_PICTURES_DIR=\"" + config.path() + "\"\n", config.path()},
      {config.path(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", config.path()},
      {std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Missing\"\n", "."},
  };
  const ScopedEnv configHome("XDG_CONFIG_HOME", config.path());
  const ScopedEnv homeFolder("HOME", home.path());
  for (const auto& c : cases) {
    const ScopedEnv pictures("XDG_PICTURES_DIR", c.variable.value_or(""));
    // Unset and empty are separate cases, and value_or has just made an unset one empty.
    if (!c.variable) unsetenv("XDG_PICTURES_DIR");
    // The file of the case before must go, or a case without one would still find it.
    std::remove((config / "user-dirs.dirs").c_str());
    if (c.userDirs) writeText(config / "user-dirs.dirs", *c.userDirs);
    const PictureFolder folder = pictureFolder();
    EXPECT_EQ(folder.path, c.folder)
        << c.variable.value_or("(unset)") << " / " << c.userDirs.value_or("(no file)");
    EXPECT_EQ(folder.problem, "");
  }
}

TEST(PictureFile, AUserDirsThatIsNoPlainFileIsPassedByAndSaid) {
  // As a FIFO it once froze the game at F12 for ever; as a link to /dev/zero it ate gigabytes.
  const TempFolder config;
  const std::string userDirs = config / "user-dirs.dirs";
  const ScopedEnv configHome("XDG_CONFIG_HOME", config.path());
  // With the variable unset, the lookup has to go on to user-dirs.dirs.
  unsetenv("XDG_PICTURES_DIR");
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { ::mkfifo(userDirs.c_str(), 0600); }, "it is not a regular file"},
      {[&] { std::filesystem::create_symlink("/dev/zero", userDirs); }, "it is not a regular file"},
      {[&] { std::filesystem::create_directory(userDirs); }, "it is a directory"},
      {[&] {
         writeText(userDirs, "");
         // Three GiB, far over the 65536 byte limit, made by setting the length and writing no
         // data. The count is std::uintmax_t because 3 << 30 does not fit a 32-bit int.
         std::filesystem::resize_file(userDirs, std::uintmax_t{3} << 30);
       },
       "it is larger than 65536 bytes, far more than a list of folders"},
  };
  for (const auto& [make, why] : cases) {
    // This removes the link itself, not /dev/zero, and the folder can go because it is empty.
    std::filesystem::remove(userDirs);
    make();
    const PictureFolder folder = pictureFolder();
    EXPECT_EQ(folder.path, ".") << why;
    EXPECT_EQ(folder.problem, "cannot read " + userDirs + ": " + why);
  }
  std::filesystem::remove(userDirs);
}

TEST(PictureFile, UserDirsIsReadAsXdgUserDirsReadsIt) {
  // The last valid line wins, and $HOME must be a whole path component, so $HOMEWORK is refused.
  // Relative paths, missing quotes and commented lines give no folder.
  const struct {
    std::string text;
    std::optional<std::string> folder;
  } cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
       "/home/p/Pictures"},
      {"XDG_PICTURES_DIR=\"/srv/shots\"", "/srv/shots"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/p/My \"Shots\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/p/b"},
      {"  XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/p/Pictures"},
      {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(picturesFolderIn(c.text, "/home/p"), c.folder) << c.text;
}

TEST(PictureFile, NamedByTheLocalDateAndTime) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so month 11 is December and prints as 12.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 24;
  local.tm_hour = 23;
  local.tm_min = 1;
  local.tm_sec = 2;
  EXPECT_EQ(pictureName(local), "glix-2026-12-24-230102.png");
}

TEST(PictureFile, ANewFileEachTimeTheNextNumberWhenANameIsTaken) {
  const TempFolder folder;
  // One time for all three calls, so that they compete for the same name even if the clock's
  // second changes between them.
  const std::time_t now = std::time(nullptr);
  const std::string stem = stemAt(folder.path(), now);
  for (const std::string& expected : {stem + ".png", stem + "-2.png", stem + "-3.png"}) {
    const NewPictureFile file = createPictureFile(folder.path(), now);
    ASSERT_GE(file.fd, 0) << file.error;
    EXPECT_EQ(file.path, expected);
    // Closing leaves the file in the folder, so its name stays taken for the next round.
    close(file.fd);
  }
}

// A name planted as a link, or as a file of someone else's, is passed by: what it points
// to is never written, and the picture goes under the next name.
TEST(PictureFile, NeverWritesThroughALinkPlantedUnderAName) {
  const TempFolder folder;
  const std::time_t now = std::time(nullptr);
  const std::string stem = stemAt(folder.path(), now);
  writeText(folder / "victim", "precious");
  ASSERT_EQ(symlink((folder / "victim").c_str(), (stem + ".png").c_str()), 0);
  // A dangling link: a check that follows links would find the name free, and opening it to create
  // would make "nowhere".
  ASSERT_EQ(symlink((folder / "nowhere").c_str(), (stem + "-2.png").c_str()), 0);
  const NewPictureFile file = createPictureFile(folder.path(), now);
  ASSERT_GE(file.fd, 0) << file.error;
  EXPECT_EQ(file.path, stem + "-3.png");
  ASSERT_EQ(write(file.fd, "png", 3), 3);
  close(file.fd);
  EXPECT_EQ(readText(folder / "victim"), "precious");
  EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
  struct stat info {};
  // lstat looks at the name itself, where stat would follow a link and report its target.
  ASSERT_EQ(lstat(file.path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST(PictureFile, GivesUpWithAMessageRatherThanReuseAName) {
  const TempFolder folder;
  const std::time_t now = std::time(nullptr);
  const std::string stem = stemAt(folder.path(), now);
  writeText(folder / "victim", "precious");
  // Takes all the names there are to try: the plain one for count 1, then "-2" to "-1000".
  for (int count = 1; count <= 1000; ++count) {
    const std::string name =
        count == 1 ? stem + ".png" : stem + "-" + std::to_string(count) + ".png";
    ASSERT_EQ(symlink((folder / "victim").c_str(), name.c_str()), 0);
  }
  const NewPictureFile file = createPictureFile(folder.path(), now);
  EXPECT_LT(file.fd, 0);
  EXPECT_EQ(file.error, "cannot save the screen: 1000 pictures of this second are in " +
                            folder.path() + " already");
  EXPECT_EQ(readText(folder / "victim"), "precious");
}

TEST(PictureFile, AFolderThatCannotBeWrittenIsSaidSo) {
  // The time in the name is not fixed here, so only the start and the end of the message are
  // compared.
  const NewPictureFile file = createPictureFile("/nonexistent/pictures", std::time(nullptr));
  EXPECT_LT(file.fd, 0);
  EXPECT_TRUE(file.error.starts_with("cannot write /nonexistent/pictures/glix-")) << file.error;
  EXPECT_TRUE(file.error.ends_with(".png: No such file or directory")) << file.error;
}

}  // namespace
}  // namespace glix
