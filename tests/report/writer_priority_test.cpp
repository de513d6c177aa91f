#include "report/writer_priority.h"

#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kinevar {
namespace {

int policyOf(std::thread& thread) {
    int policy = -1;
    sched_param parameters{};
    pthread_getschedparam(thread.native_handle(), &policy, &parameters);
    return policy;
}

// A writer lowered while the run steps always gets the normal policy back afterwards: where the
// system would not let it leave the idle policy, it is never put there.
TEST(WriterPriorityTest, AWriterIsNeverLeftAtIdlePriority) {
    std::atomic<bool> release{false};
    std::thread writer([&release] {
        while (!release.load()) std::this_thread::yield();
    });
    runOnlyWhenIdle(writer);
    const int lowered = policyOf(writer);
    runAtNormalPriority(writer);
    const int restored = policyOf(writer);
    release = true;
    writer.join();
    EXPECT_TRUE(lowered == SCHED_IDLE || lowered == SCHED_OTHER) << lowered;
    EXPECT_EQ(restored, SCHED_OTHER);
}

}  // namespace
}  // namespace kinevar
