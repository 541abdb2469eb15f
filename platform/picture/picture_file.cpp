#include "platform/picture/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/command_line/checked_file.h"
#include "console/command_line/text_lines.h"

namespace glix {

namespace {

// Far more pictures of one second than a key can take; past it no name is reused.
constexpr int kMostOfOneSecond = 1000;

// stat() follows links, so a link to a folder counts as one; an empty path does not.
bool isFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The text between the double quotes, with backslash escapes taken away; nothing when the
// quotes are missing.
std::optional<std::string> quotedValue(std::string_view text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') return value;
    // The escaped character is taken as it is, so \" adds a quote without ending the value.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return std::nullopt;
}

// xdg-user-dirs writes a few lines; anything far larger is no such file.
constexpr FileRules kUserDirsRules{64 * 1024, "far more than a list of folders"};

std::optional<std::string> userDirsPicturesFolder(std::string& problem) {
  const std::string home = environment("HOME");
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty()) {
    if (home.empty()) return std::nullopt;
    config = home + "/.config";
  }
  const std::string path = config + "/user-dirs.dirs";
  const auto file = readCheckedFile(path, kUserDirsRules);
  if (const auto* failure = std::get_if<Failure>(&file)) {
    // A file that is simply not there is the common case, and no problem.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
      problem = "cannot read " + shown(path) + ": " + failure->why;
    }
    return std::nullopt;
  }
  return picturesFolderIn(std::get<std::string>(file), home);
}

}  // namespace

std::optional<std::string> picturesFolderIn(std::string_view userDirs, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  constexpr std::string_view kHome = "$HOME";
  std::optional<std::string> found;
  while (!userDirs.empty()) {
    // On a last line without a newline `end` is npos, and substr() takes all that is left.
    const std::size_t end = userDirs.find('\n');
    std::string_view line = userDirs.substr(0, end);
    userDirs = end == std::string_view::npos ? std::string_view{} : userDirs.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(kKey)) continue;
    const std::optional<std::string> value = quotedValue(line.substr(kKey.size()));
    // A line that cannot be read leaves an earlier good one in force.
    if (!value) continue;
    // As in a shell's reading of the file, a later line overrides an earlier one.
    if (value->starts_with(kHome) &&
        (value->size() == kHome.size() || (*value)[kHome.size()] == '/')) {
      // With home /home/user, "$HOME/Pictures" gives /home/user/Pictures, while "$HOMEWORK" fails
      // the test for a slash and is ignored.
      if (!home.empty()) found = home + value->substr(kHome.size());
    } else if (value->starts_with("/")) {
      found = *value;
    }
  }
  return found;
}

PictureFolder pictureFolder() {
  PictureFolder folder;
  const std::string variable = environment("XDG_PICTURES_DIR");
  if (isFolder(variable)) {
    folder.path = variable;
    return folder;
  }
  if (const std::optional<std::string> named = userDirsPicturesFolder(folder.problem);
      named && isFolder(*named)) {
    folder.path = *named;
    return folder;
  }
  folder.path = ".";
  return folder;
}

std::string pictureName(const std::tm& local) {
  char name[64];
  std::strftime(name, sizeof name, "glix-%Y-%m-%d-%H%M%S.png", &local);
  return name;
}

NewPictureFile createPictureFile(const std::string& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = pictureName(local);
  const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
  NewPictureFile file;
  for (int count = 1; count <= kMostOfOneSecond; ++count) {
    file.path = count == 1 ? stem + ".png" : stem + "-" + std::to_string(count) + ".png";
    // Never through a link, never over a file: a name planted in the folder is passed by.
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file.fd >= 0) return file;
    if (errno != EEXIST) {
      file.error = "cannot write " + shown(file.path) + ": " + std::strerror(errno);
      return file;
    }
  }
  file.error = "cannot save the screen: " + std::to_string(kMostOfOneSecond) +
               " pictures of this second are in " + shown(folder) + " already";
  return file;
}

}  // namespace glix
