#pragma once

#include <string>

namespace glix::app {

// The folder of the running program, from the kernel rather than argv[0] or PATH: what glix
// runs or loads of its own (glix-video, its modules) is what was installed or built with it.
// Empty when it cannot be told, with errno set.
std::string ownFolder();

}  // namespace glix::app
