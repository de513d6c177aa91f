#include "cli/sweep_progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace kinevar {

SweepProgressBar::SweepProgressBar(int totalPoints)
    : enabled_(::isatty(STDERR_FILENO) == 1), total_(totalPoints) {}

SweepProgressBar::~SweepProgressBar() {
    if (enabled_ && drawn_) std::fputs("\r\033[K", stderr);
}

void SweepProgressBar::pointDone() {
    if (!enabled_) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    const Clock::time_point now = Clock::now();
    if (drawn_ && done_ < total_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0.0 ? done_ / seconds : 0.0;
    const double left = rate > 0.0 ? (total_ - done_) / rate : 0.0;
    constexpr int kWidth = 30;
    const int filled = total_ > 0 ? done_ * kWidth / total_ : kWidth;
    const std::string bar =
        std::string(std::size_t(filled), '#') + std::string(std::size_t(kWidth - filled), '-');
    std::fprintf(stderr, "\rBalayage [%s] %d/%d points, %.1f points/s, reste %.0f s\033[K",
                 bar.c_str(), done_, total_, rate, std::ceil(left));
    std::fflush(stderr);
}

}  // namespace kinevar
