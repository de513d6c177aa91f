// The progress of a sweep on standard error, drawn only when it is a terminal: points done,
// points per second and the time left. Points finish on several threads at once.
#pragma once

#include <chrono>
#include <mutex>

namespace kinevar {

class SweepProgressBar {
public:
    explicit SweepProgressBar(int totalPoints);
    ~SweepProgressBar();  // clears the bar
    SweepProgressBar(const SweepProgressBar&) = delete;
    SweepProgressBar& operator=(const SweepProgressBar&) = delete;

    void pointDone();  // thread-safe

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    int total_;
    int done_ = 0;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now(), lastDrawn_{};
    std::mutex mutex_;
};

}  // namespace kinevar
