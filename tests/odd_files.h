#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace glix::testing {

// A scratch folder for files that are not what they seem: a FIFO, a link to an endless
// device, a sparse file far larger than the disk holds. All of it goes with the folder.
class OddFiles {
 public:
  OddFiles() {
    char pattern[] = "/tmp/glix-odd-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  ~OddFiles() { std::filesystem::remove_all(folder_); }
  OddFiles(const OddFiles&) = delete;
  OddFiles& operator=(const OddFiles&) = delete;

  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  std::string fifo(const std::string& name) const {
    ::mkfifo(path(name).c_str(), 0600);
    return path(name);
  }
  std::string link(const std::string& name, const std::string& target) const {
    ::symlink(target.c_str(), path(name).c_str());
    return path(name);
  }
  // `bytes` long, with no block of it on the disk.
  std::string sparse(const std::string& name, off_t bytes) const {
    const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      (void)!::ftruncate(fd, bytes);
      ::close(fd);
    }
    return path(name);
  }
  std::string file(const std::string& name, const std::string& text) const {
    const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      (void)!::write(fd, text.data(), text.size());
      ::close(fd);
    }
    return path(name);
  }
  std::string folderIn(const std::string& name) const {
    ::mkdir(path(name).c_str(), 0700);
    return path(name);
  }

 private:
  std::string folder_;
};

}  // namespace glix::testing
