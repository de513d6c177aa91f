#include "cmdline/sweep_interrupt.h"

namespace kinevar {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onInterrupt(int) {
    interrupted.store(true);
}

}  // namespace

InterruptFlag::InterruptFlag(std::initializer_list<int> signals) {
    interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : signals) {
        struct sigaction before {};
        ::sigaction(signal, &action, &before);
        previous_.emplace_back(signal, before);
    }
}

InterruptFlag::~InterruptFlag() {
    for (const auto& [signal, before] : previous_) ::sigaction(signal, &before, nullptr);
}

const std::atomic<bool>* InterruptFlag::flag() const {
    return &interrupted;
}

}  // namespace kinevar
