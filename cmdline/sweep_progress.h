// The progress of a sweep on standard error. On a terminal, a bar redrawn in place: points done,
// points per second and the time left. Elsewhere (a log file, a pipe, the output of an MPI job)
// a line at every tenth of the points, the first as soon as a point is done, so that a log shows
// the sweep moving. Points finish on several threads at once.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace kinevar {

class SweepProgressBar {
public:
    // `prefix` starts each line written off a terminal ("kinevar-cli : ").
    SweepProgressBar(int totalPoints, std::string prefix);
    ~SweepProgressBar();  // clears the bar
    SweepProgressBar(const SweepProgressBar&) = delete;
    SweepProgressBar& operator=(const SweepProgressBar&) = delete;

    void pointDone();  // thread-safe

private:
    void drawBar();
    void writeLine();

    using Clock = std::chrono::steady_clock;
    bool terminal_;
    int total_;
    std::string prefix_;
    int done_ = 0;
    int linesWritten_ = 0;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now(), lastDrawn_{};
    std::mutex mutex_;
};

}  // namespace kinevar
