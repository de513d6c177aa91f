// Standard output is a file like any other: "kinevar-cli defaults > f.toml" on a full disk must
// fail, not leave an empty file behind an exit code of 0.
#pragma once

#include <string_view>

namespace kinevar {

// Flushes standard output. When it or an earlier write failed, prints why on standard error and
// returns 1 (the exit code for an I/O failure); else returns `exitCode`.
int finishStandardOutput(std::string_view program, int exitCode);

}  // namespace kinevar
