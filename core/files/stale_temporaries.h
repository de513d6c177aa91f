// Temporaries that an earlier run left next to a target when it was killed outright (SIGKILL, a
// power cut) before it could remove them. A writer holds a lock on its temporary for as long as it
// exists, so a temporary that nobody holds is stale.
#pragma once

#include <span>
#include <string>

namespace kinevar {

// Takes the lock that marks a temporary as in use; false when another writer holds it.
bool lockTemporary(int fd);

// Removes the files next to `target` that have the shape of its temporaries and that no writer
// holds. Never throws; returns how many were removed.
int removeStaleTemporaries(const std::string& target);

// The same for several targets, reading each of their folders once: a folder of many files costs
// one pass however many files a run puts in it.
int removeStaleTemporaries(std::span<const std::string> targets);

}  // namespace kinevar
