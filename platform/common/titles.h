#pragma once

namespace glix {

// The title a host shows where it has one (a window's, a terminal's), and while paused.
inline constexpr char kGameTitle[] = "GLIX";
inline constexpr char kPausedGameTitle[] = "GLIX - paused";

}  // namespace glix
