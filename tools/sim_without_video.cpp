// The simulator's `video` in a build without FFmpeg (GLIX_VIDEO off): the script stops there
// and says why, as for any video that cannot be made.
#include "tools/simulator.h"

namespace glix::sim {

// No video is ever made here, so there is none to end.
void VideoDelete::operator()(HostVideo*) const {}

void Simulator::startVideo(const std::string& path) {
  out_ << "glix-sim: line " << waitingLine_ << ": cannot write " << path
       << ": this glix-sim was built without video export\n";
  throw ScriptFailed{2};
}

void Simulator::finishVideo() {}

}  // namespace glix::sim
