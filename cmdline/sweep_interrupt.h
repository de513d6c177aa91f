// Stopping a sweep: the signals that ask it to stop only set a flag, which the workers poll every
// few thousand steps; the sweep then writes what finished and says it was interrupted. The flag
// stays caught until the files are written, so that a second Ctrl-C while they are written does
// not lose the sweep.
#pragma once

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <vector>

namespace kinevar {

// Ctrl-C, and the polite kill that `kill`, `timeout` and batch systems send.
inline constexpr std::initializer_list<int> kStopSignals = {SIGINT, SIGTERM};

class InterruptFlag {
public:
    explicit InterruptFlag(std::initializer_list<int> signals = kStopSignals);
    ~InterruptFlag();  // gives the signals back to what handled them before
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    const std::atomic<bool>* flag() const;
    bool raised() const { return flag()->load(); }

    // The signals stay caught after this object is gone, until the process ends: a program that
    // stops on request must not be killed by a repeated request while it exits.
    void keepUntilExit() { previous_.clear(); }

private:
    std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace kinevar
