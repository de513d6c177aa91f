// How much memory a run may still take on this machine: what the kernel says is available, and
// less when the process sits in a control group with a memory limit.
#pragma once

#include <cstdint>
#include <string>

namespace kinevar {

struct MemoryBudget {
    std::uint64_t bytes = 0;  // 0 when nothing could be told
    std::string source;       // French: where the figure comes from
};

// The smallest of MemAvailable (/proc/meminfo) and, for every cgroup v2 or v1 level above this
// process that sets a memory limit, that limit minus what the group uses already.
MemoryBudget availableMemory();

// The same, with the files read under another folder than /proc: procFolder/meminfo,
// procFolder/self/cgroup and procFolder/self/mountinfo (whose mount points are used as given).
MemoryBudget availableMemoryFrom(const std::string& procFolder);

}  // namespace kinevar
