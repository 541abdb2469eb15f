#include "console/command_line/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace glix {

namespace {

// What makes the file unfit to read, or nothing.
std::string unfit(const struct stat& status, const FileRules& rules) {
  if (S_ISDIR(status.st_mode)) return "it is a directory";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  return sizeRefusal(static_cast<std::uint64_t>(status.st_size), rules);
}

}  // namespace

std::string sizeRefusal(std::uint64_t bytes, const FileRules& rules) {
  if (bytes <= rules.largestBytes) return {};
  std::string why = "it is larger than " + std::to_string(rules.largestBytes) + " bytes";
  if (!rules.whyTooLarge.empty()) why += ", " + std::string(rules.whyTooLarge);
  return why;
}

Result<FileDescriptor> openCheckedFile(const std::string& path, const FileRules& rules) {
  // Not blocking: a FIFO would wait in open for a writer that may never come.
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!rules.followLinks) flags |= O_NOFOLLOW;
  FileDescriptor fd(::open(path.c_str(), flags));
  if (!fd) {
    return Failure{errno == ELOOP && !rules.followLinks ? "it is a symbolic link"
                                                        : std::strerror(errno)};
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return Failure{std::strerror(errno)};
  if (std::string why = unfit(status, rules); !why.empty()) return Failure{std::move(why)};
  // A regular file's reads never wait; the flag goes so that no reader meets EAGAIN.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

Result<std::string> readCheckedFile(const std::string& path, const FileRules& rules) {
  auto opened = openCheckedFile(path, rules);
  if (auto* failure = std::get_if<Failure>(&opened)) return std::move(*failure);
  const FileDescriptor& file = std::get<FileDescriptor>(opened);
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file.get(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return Failure{std::strerror(errno)};
    if (count == 0) return text;
    text.append(chunk, static_cast<std::size_t>(count));
    // A file that grows while it is read is held to the same size.
    if (text.size() > rules.largestBytes) return Failure{sizeRefusal(text.size(), rules)};
  }
}

}  // namespace glix
