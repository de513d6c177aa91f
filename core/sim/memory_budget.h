// How much memory this machine has, as the limit for a run's histories.
#pragma once

#include <cstdint>

namespace kinevar {

// Physical memory in bytes, or 0 when it cannot be told.
std::uint64_t physicalMemoryBytes();

}  // namespace kinevar
