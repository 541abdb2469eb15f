#include "platform/picture/picture_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace glix {

namespace {

// Far more pictures of one second than a key can take; past it the last name is reused.
constexpr int kMostOfOneSecond = 1000;

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string pictureFolder() {
  const char* folder = std::getenv("XDG_PICTURES_DIR");
  struct stat info {};
  if (folder != nullptr && *folder != '\0' && stat(folder, &info) == 0 && S_ISDIR(info.st_mode)) {
    return folder;
  }
  return ".";
}

std::string pictureName(const std::tm& local) {
  char name[64];
  std::strftime(name, sizeof name, "glix-%Y-%m-%d-%H%M%S.png", &local);
  return name;
}

std::string newPicturePath(const std::string& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  std::string name = pictureName(local);
  const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
  std::string path = stem + ".png";
  for (int count = 2; exists(path) && count <= kMostOfOneSecond; ++count) {
    path = stem + "-" + std::to_string(count) + ".png";
  }
  return path;
}

}  // namespace glix
