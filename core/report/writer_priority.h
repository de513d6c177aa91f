// The history writers format rows while the run steps. The run's own thread is the one that
// decides when everything ends, so while it steps the writers only take processor time that
// nothing else at normal priority wants; once the last column is stored they compete as equals.
// Without this, the scheduler shares a processor between the stepping thread and a writer while
// the other processor idles whenever its writers have caught up with the run.
#pragma once

#include <thread>

namespace kinevar {

// Lets the thread run only on processor time that would otherwise go unused. Does nothing where
// the system has no such policy, refuses it, or would not let the thread leave it again.
void runOnlyWhenIdle(std::thread& thread);

// Gives the thread back the normal time-sharing policy.
void runAtNormalPriority(std::thread& thread);

}  // namespace kinevar
