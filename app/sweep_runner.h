// A sweep running on worker threads while the window stays live: a thread of its own calls the
// parallel sweep, finished points are queued for the window to collect when it polls, and the
// whole result is handed over once the workers are done. Nothing here touches a Qt object, and
// every hand-over goes through a mutex, an atomic or a join, which the thread sanitizer follows.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sweep/sweep_plan.h"

namespace kinevar {

// A point as a worker finished it, copied out of the sweep's results.
struct FinishedPoint {
    int curve = 0;
    SweepDirection direction = SweepDirection::Up;
    int point = 0;
    PointResult result;
};

class SweepRunner {
public:
    // Starts the sweep of `plan` on `jobs` >= 1 workers.
    SweepRunner(std::shared_ptr<const SweepPlan> plan, int jobs);
    // Cancels the sweep if it is still running and waits for its workers.
    ~SweepRunner();
    SweepRunner(const SweepRunner&) = delete;
    SweepRunner& operator=(const SweepRunner&) = delete;

    // Asks the workers to stop; each finishes at most the pinion turn it is computing.
    void cancel();
    // The points finished since the last call, in the order they finished.
    std::vector<FinishedPoint> takeFinished();
    // True once every worker has stopped and the result is ready.
    bool done() const;
    // Waits for the workers and returns the sweep's result (once).
    SweepResult wait();

private:
    std::shared_ptr<const SweepPlan> plan_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<FinishedPoint> finished_;  // guarded by mutex_
    SweepResult result_;                   // written by the thread, read after the join
    std::thread thread_;                   // last: started once everything above exists
};

}  // namespace kinevar
