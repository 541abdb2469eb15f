#pragma once

#include <stdexcept>

namespace glix {

// A video that could not be written; the message names the file and says why.
class VideoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace glix
