// Ctrl-C during a sweep: the signal only sets a flag, which the workers poll every few thousand
// steps; the sweep then writes what finished and says it was interrupted.
#pragma once

#include <atomic>
#include <csignal>

namespace kinevar {

class InterruptFlag {
public:
    InterruptFlag();   // catches SIGINT
    ~InterruptFlag();  // gives SIGINT back to what handled it before
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    const std::atomic<bool>* flag() const;
    bool raised() const { return flag()->load(); }

private:
    struct sigaction previous_ {};
};

}  // namespace kinevar
