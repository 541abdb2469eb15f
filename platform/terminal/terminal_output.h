#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/command_line/file_descriptor.h"

namespace glix {

// The bytes for the terminal, written without ever making the game wait. Each `send` is
// queued whole behind what the terminal has not yet taken, and `flush` hands on as much as
// it takes now; the host asks `waiting` before it makes the next frame, so that while the
// terminal is slower than the game the frames in between are never made at all.
//
// It writes through a description of the terminal of its own, opened anew without
// blocking, so that the descriptor it shares with the shell keeps its modes. Where the
// terminal cannot be opened anew it writes through the one it was given, as any program
// does, waiting for it.
class TerminalOutput {
 public:
  explicit TerminalOutput(int outputFd);
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Queues `bytes` after what waits and writes what the terminal takes now.
  void send(std::string_view bytes);
  // Writes what the terminal takes now of what waits.
  void flush();
  // Whether bytes wait for the terminal to take them.
  bool waiting() const { return sent_ < queue_.size(); }
  // What waits is not wanted any more (the terminal is given back, or is gone).
  void drop();
  // The descriptor to watch for room while bytes wait; -1 when writes always wait.
  int watchFd() const { return ownFd_.get(); }
  // Bytes the terminal has taken so far, and bytes sent so far (taken, waiting or dropped).
  std::size_t bytesTaken() const { return taken_; }
  std::size_t bytesSent() const { return sentInAll_; }

 private:
  int fd_;
  FileDescriptor ownFd_;  // the terminal opened anew, not blocking; none when it could not be
  std::string queue_;
  std::size_t sent_ = 0;  // queue_[0, sent_) the terminal has taken
  std::size_t taken_ = 0;
  std::size_t sentInAll_ = 0;
};

}  // namespace glix
