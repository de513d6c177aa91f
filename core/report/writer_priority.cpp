#include "report/writer_priority.h"

#include <pthread.h>
#include <sched.h>

namespace kinevar {
namespace {

void setPolicy(std::thread& thread, int policy) {
    if (!thread.joinable()) return;
    const sched_param parameters{};
    // A refusal only costs speed: the thread keeps the policy it had.
    (void)pthread_setschedparam(thread.native_handle(), policy, &parameters);
}

}  // namespace

void runOnlyWhenIdle([[maybe_unused]] std::thread& thread) {
#ifdef SCHED_IDLE
    setPolicy(thread, SCHED_IDLE);
#endif
}

void runAtNormalPriority([[maybe_unused]] std::thread& thread) {
#ifdef SCHED_IDLE
    setPolicy(thread, SCHED_OTHER);
#endif
}

}  // namespace kinevar
