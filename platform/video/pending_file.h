#pragma once

#include <string>

namespace glix {

// A file written under a fresh temporary name in the folder of its final name, created
// O_EXCL, so that nothing of that name is overwritten or followed while it is written. It
// takes its final name only when commit() finds it whole; until then the destructor, and a
// signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), remove it again. One at
// a time. A file already of the final name is replaced only when asked: otherwise it is
// refused before anything is written, and one that comes meanwhile is never written over.
class PendingFile {
 public:
  // Throws VideoError naming `path` when the folder takes no new file, or when `path` is
  // there already and not to be replaced.
  PendingFile(const std::string& path, bool replace);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Closes the file and gives it its final name. Throws VideoError.
  void commit();

 private:
  void discard();
  // Moves the whole file to its final name; false, with errno set, when it cannot.
  bool takeFinalName() const;

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool replace_;
  bool committed_ = false;
};

}  // namespace glix
