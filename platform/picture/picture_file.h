#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace glix {

// The folder a picture of the screen is saved in: $XDG_PICTURES_DIR when it names an
// existing folder, else the one user-dirs.dirs names ($XDG_CONFIG_HOME, or ~/.config, as
// desktop launchers seldom export the variable), otherwise the current folder (".").
struct PictureFolder {
  std::string path;
  // Why user-dirs.dirs, there but unfit to read (a FIFO, a link to a device, huge), was
  // passed by; empty when it was read or is not there.
  std::string problem;
};
PictureFolder pictureFolder();

// The pictures folder named in the text of a user-dirs.dirs file, read as xdg-user-dirs
// reads it: a line XDG_PICTURES_DIR="$HOME/..." or "/...", with \ escaping the next
// character. Nothing when no such line is there or its value is of neither form.
std::optional<std::string> picturesFolderIn(std::string_view userDirs, const std::string& home);

// The file name of a picture taken at a local time: glix-2026-12-24-230102.png.
std::string pictureName(const std::tm& local);

// A file made afresh for a picture taken at `now`, in `folder`: the dated name, or, when a
// picture of the same second is there already, that name with -2, -3... added. It is never
// a file that was there before, nor reached through a link planted under one of the names.
struct NewPictureFile {
  int fd = -1;        // open for writing; -1 when none could be made
  std::string path;   // the file's path, or the last one tried
  std::string error;  // why none could be made
};
NewPictureFile createPictureFile(const std::string& folder, std::time_t now);

}  // namespace glix
