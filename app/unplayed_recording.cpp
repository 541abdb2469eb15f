#include "app/unplayed_recording.h"

#include <sys/stat.h>
#include <unistd.h>

namespace glix::app {

bool removeUnplayedRecording(const std::string& path, const RecordingWriter& writer) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // A writer that was never finished never had a game; one finished on an empty file had
  // its every write refused.
  if (writer.finished() && status.st_size > 0) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace glix::app
