#include "platform/video/pending_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "console/command_line/text_lines.h"
#include "platform/video/video_error.h"

namespace glix {

namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The temporary file's name for the signal handler, which may call nothing but unlink.
char pendingName[4096];
volatile sig_atomic_t pendingSet = 0;
struct sigaction previous[std::size(kEndingSignals)];

extern "C" void removePendingAndEnd(int signal) {
  if (pendingSet != 0) unlink(pendingName);
  std::signal(signal, SIG_DFL);
  // The signal is blocked while its handler runs, so this one is delivered on return, when the
  // default action ends the program.
  raise(signal);
}

void watchSignals() {
  struct sigaction action {};
  action.sa_handler = removePendingAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &action, &previous[i]);
  }
}

void unwatchSignals() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &previous[i], nullptr);
  }
}

// "a/b.gif" gives "a", "b.gif" gives ".", and "/b.gif" gives "/". Staying in that folder lets
// rename() work within one file system.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PendingFile::PendingFile(const std::string& path, bool replace) : path_(path), replace_(replace) {
  const std::string template_ = folderOf(path) + "/." + baseOf(path) + ".XXXXXX";
  if (baseOf(path).empty() || template_.size() >= sizeof pendingName) {
    throw VideoError("cannot write " + shown(path) + ": not a file name");
  }
  struct stat status {};
  if (!replace && lstat(path.c_str(), &status) == 0) {
    throw VideoError("cannot write " + shown(path) + ": it is there already");
  }
  std::string name = template_;
  // The ending signals wait while the file is made and its name handed to their handler: one
  // that came in between would end the program by its default and leave the file behind.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  // mkostemp creates the file O_EXCL, readable by its owner alone until it is whole.
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  const int failure = errno;
  if (fd_ >= 0) {
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    pendingSet = 1;
    watchSignals();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fd_ < 0) throw VideoError("cannot write " + shown(path) + ": " + std::strerror(failure));
  temporary_ = name;
}

PendingFile::~PendingFile() {
  if (!committed_) discard();
}

void PendingFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
  pendingSet = 0;
  unwatchSignals();
}

bool PendingFile::takeFinalName() const {
  if (replace_) return rename(temporary_.c_str(), path_.c_str()) == 0;
  // Never over a file that took the name while the video was written.
  if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a link fails as well on a name that is taken.
  if (link(temporary_.c_str(), path_.c_str()) != 0) return false;
  unlink(temporary_.c_str());
  return true;
}

void PendingFile::commit() {
  const mode_t mask = umask(0);
  umask(mask);
  const bool whole = fchmod(fd_, 0666 & ~mask) == 0 && fsync(fd_) == 0;
  const int failure = errno;
  const bool closed = close(fd_) == 0;
  const int closeFailure = errno;
  fd_ = -1;
  if (!whole || !closed) {
    discard();
    throw VideoError("cannot write " + shown(path_) + ": " +
                     std::strerror(whole ? closeFailure : failure));
  }
  if (!takeFinalName()) {
    const int renameFailure = errno;
    discard();
    throw VideoError("cannot write " + shown(path_) + ": " + std::strerror(renameFailure));
  }
  committed_ = true;
  pendingSet = 0;
  unwatchSignals();
}

}  // namespace glix
