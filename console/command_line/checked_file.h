#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/command_line/file_descriptor.h"
#include "console/command_line/result.h"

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

// The file opened for reading once it passed the rules, or why not.
Result<FileDescriptor> openCheckedFile(const std::string& path, const FileRules& rules);

// A whole file read by the rules: its text, or why not.
Result<std::string> readCheckedFile(const std::string& path, const FileRules& rules);

// Why the rules refuse `bytes` of a file, or of a text come some other way (the page's
// links), before a byte is read; empty when they take it.
std::string sizeRefusal(std::uint64_t bytes, const FileRules& rules);

}  // namespace glix
