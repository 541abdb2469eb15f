/*
 * Keeps the keys that boards give for names in one small text file, and finds them again. Lookup
 * and storing both read the file through readLines and match a line by the exact board address and
 * the name without regard to case. Storing rewrites the file: it builds the new text, writes it
 * beside the old file, and renames it into place only when the write and the sync succeeded.
 */
#include "app/board_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console/command_line/file_descriptor.h"

namespace glix::app {

namespace {

constexpr std::size_t kLargestKeyFile = 1024 * 1024;

// The members stand in the order of the file's fields; readLines fills them by position.
struct KeyLine {
  std::string key, name, board;
};

// Folds byte by byte, so "Ann" and "ANN" are one name. The cast matters: tolower is undefined for
// a negative char.
std::string folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The file's lines; a file that is not there, not a regular file or too big holds none.
std::vector<KeyLine> readLines(const std::string& path) {
  std::vector<KeyLine> lines;
  std::string text;
  {
    // O_NONBLOCK keeps the open from waiting on a pipe of that name, and O_NOFOLLOW refuses a
    // link.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return lines;
    struct stat status {};
    // Asked of the open descriptor, so the file checked is the file read.
    if (::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) <= kLargestKeyFile) {
      text.resize(static_cast<std::size_t>(status.st_size));
      const ssize_t got = ::read(fd.get(), text.data(), text.size());
      text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
  }
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline ends at the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find('\t');
    // With no first tab there is no second either, and the line is skipped. Further tabs stay in
    // the board's field.
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    lines.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                     line.substr(second + 1)});
  }
  return lines;
}

}  // namespace

std::string boardKeysPath(const char* configHome, const char* home) {
  const std::string config = configHome ? configHome : "";
  if (config.starts_with("/")) return config + "/glix/board-keys";
  const std::string homeDir = home ? home : "";
  if (homeDir.starts_with("/")) return homeDir + "/.config/glix/board-keys";
  return {};
}

std::optional<std::string> findBoardKey(const std::string& path, const std::string& board,
                                        const std::string& name) {
  // An empty path cannot be opened, so it finds no key.
  for (const KeyLine& line : readLines(path)) {
    if (line.board == board && folded(line.name) == folded(name)) return line.key;
  }
  return std::nullopt;
}

std::string keepBoardKey(const std::string& path, const std::string& board, const std::string& name,
                         const std::string& key) {
  if (path.empty()) return "there is no folder to keep the key in ($XDG_CONFIG_HOME or $HOME)";
  std::string text;
  for (const KeyLine& line : readLines(path)) {
    // The older line for this name and board is left out; the new one goes last.
    if (line.board == board && folded(line.name) == folded(name)) continue;
    text += line.key + "\t" + line.name + "\t" + line.board + "\n";
  }
  text += key + "\t" + name + "\t" + board + "\n";
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // In the same folder, so that the rename stays within one file system and replaces the old file
  // in one step.
  const std::string fresh = path + ".new-" + std::to_string(::getpid());
  FileDescriptor fd(
      ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return "cannot write " + fresh + ": " + std::strerror(errno);
  const bool written =
      ::write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Synced before the rename, so that a crash does not leave the final name on contents that never
  // reached the disk.
  const bool synced = ::fsync(fd.get()) == 0;
  fd.reset();
  if (!written || !synced || ::rename(fresh.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(fresh.c_str());
    return "cannot write " + path + ": " + why;
  }
  return {};
}

}  // namespace glix::app
