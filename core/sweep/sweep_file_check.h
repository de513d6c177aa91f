// Whether a file named as a sweep's table or summary can be read as one, before anything reads it.
#pragma once

#include <string>

namespace kinevar {

// A sweep's own files stay far below this: its rows are a few hundred bytes for at most
// kMostSweepPoints points, its summary some tens of kilobytes a curve.
inline constexpr long long kLargestSweepFile = 64LL << 20;

// Empty when `path` is a plain file of a size a sweep writes; otherwise why it is refused, in
// French, naming the file. A pipe would block the reader and a device (a link to /dev/zero) would
// fill the memory.
std::string unreadableSweepFile(const std::string& path);

}  // namespace kinevar
