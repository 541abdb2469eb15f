#pragma once

namespace glix {

// Ends the process by `signal` with its default action, as if it had never been caught.
[[noreturn]] void endBySignal(int signal);

}  // namespace glix
