#include "cli/sweep_interrupt.h"

namespace kinevar {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onInterrupt(int) {
    interrupted.store(true);
}

}  // namespace

InterruptFlag::InterruptFlag() {
    interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
}

InterruptFlag::~InterruptFlag() {
    ::sigaction(SIGINT, &previous_, nullptr);
}

const std::atomic<bool>* InterruptFlag::flag() const {
    return &interrupted;
}

}  // namespace kinevar
