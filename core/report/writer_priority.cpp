#include "report/writer_priority.h"

#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace kinevar {
namespace {

void setPolicy(std::thread& thread, int policy) {
    if (!thread.joinable()) return;
    const sched_param parameters{};
    // A refusal only costs speed: the thread keeps the policy it had.
    (void)pthread_setschedparam(thread.native_handle(), policy, &parameters);
}

// Linux lets a thread leave the idle policy only where it could lower its nice value back to
// what it is: with a high enough RLIMIT_NICE or CAP_SYS_NICE. Without either, a writer put
// there would stay there and starve whenever other programs keep the processors busy.
bool mayLeaveIdlePolicy() {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return false;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NICE, &limit) == 0 && rlim_t(20 - nice) <= limit.rlim_cur) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    return (data[CAP_SYS_NICE / 32].effective & (1u << (CAP_SYS_NICE % 32))) != 0;
}

}  // namespace

void runOnlyWhenIdle([[maybe_unused]] std::thread& thread) {
#ifdef SCHED_IDLE
    static const bool mayLeave = mayLeaveIdlePolicy();
    if (mayLeave) setPolicy(thread, SCHED_IDLE);
#endif
}

void runAtNormalPriority([[maybe_unused]] std::thread& thread) {
#ifdef SCHED_IDLE
    setPolicy(thread, SCHED_OTHER);
#endif
}

}  // namespace kinevar
