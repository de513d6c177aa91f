#include "sweep_runner.h"

#include "api/kinevar_sweep.h"

namespace kinevar {

SweepRunner::SweepRunner(std::shared_ptr<const SweepPlan> plan, int jobs) : plan_(std::move(plan)) {
    thread_ = std::thread([this, jobs] {
        SweepControl control;
        control.cancel = &cancel_;
        control.pointDone = [this](const PointEvent& event) {
            FinishedPoint point{event.curve, event.direction, event.point, event.result};
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_.push_back(std::move(point));
        };
        result_ = runSweepInParallel(*plan_, jobs, control);
        done_.store(true, std::memory_order_release);
    });
}

SweepRunner::~SweepRunner() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void SweepRunner::cancel() {
    cancel_.store(true);
}

std::vector<FinishedPoint> SweepRunner::takeFinished() {
    std::vector<FinishedPoint> taken;
    const std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(finished_);
    return taken;
}

bool SweepRunner::done() const {
    return done_.load(std::memory_order_acquire);
}

SweepResult SweepRunner::wait() {
    if (thread_.joinable()) thread_.join();
    return std::move(result_);
}

}  // namespace kinevar
