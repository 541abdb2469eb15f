#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glix {

// Every file a program reads is checked before a byte of it is read: it must be a regular
// file (a FIFO would wait for a writer for ever, a link to /dev/zero never ends) no larger
// than the reader can use (a sparse file of gigabytes costs nothing to make). The errors say
// why in words for a message that names the file.

struct FileRules {
  std::size_t largestBytes;
  std::string_view whyTooLarge = {};  // added to the message: "far more than any game writes"
  bool followLinks = true;            // false: a link is refused, whatever it points to
};

// An open file that passed the rules, or why not; the descriptor is closed with it.
class CheckedFile {
 public:
  static CheckedFile open(const std::string& path, const FileRules& rules);
  ~CheckedFile();
  CheckedFile(CheckedFile&& other) noexcept;
  CheckedFile& operator=(CheckedFile&&) = delete;
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Gives the descriptor away (to zlib, say), which then closes it.
  int release();
  const std::string& error() const { return error_; }

 private:
  CheckedFile() = default;
  int fd_ = -1;
  std::string error_;
};

// A whole file read by the rules: its text, or why not (the text then empty).
struct FileText {
  std::string text;
  std::string error;
};
FileText readCheckedFile(const std::string& path, const FileRules& rules);

// Why the rules refuse `bytes` of a file, or of a text come some other way (the page's
// links), before a byte is read; empty when they take it.
std::string sizeRefusal(std::uint64_t bytes, const FileRules& rules);

}  // namespace glix
