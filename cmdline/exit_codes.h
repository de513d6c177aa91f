// The exit codes of the command-line programs.
#pragma once

namespace kinevar {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // I/O or internal failure
inline constexpr int kExitBadInput = 2;  // the case or the arguments were refused

}  // namespace kinevar
