/*
 * Shows sweep progress on standard error, choosing once at construction between a bar redrawn in
 * place on a terminal and occasional lines elsewhere. pointDone counts each point under the mutex,
 * so drawBar and writeLine run only under that lock and share the count and timestamps.
 */
#include "cmdline/sweep_progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace kinevar {

SweepProgressBar::SweepProgressBar(int totalPoints, std::string prefix)
    : terminal_(::isatty(STDERR_FILENO) == 1), total_(totalPoints), prefix_(std::move(prefix)) {}

SweepProgressBar::~SweepProgressBar() {
    // Clears the line only if a bar was drawn, so later output starts at column zero.
    if (terminal_ && drawn_) std::fputs("\r\033[K", stderr);
}

void SweepProgressBar::pointDone() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    if (terminal_)
        drawBar();
    else
        writeLine();
}

void SweepProgressBar::drawBar() {
    const Clock::time_point now = Clock::now();
    // Redraws at most every 100 ms, but the first draw and the last point always go through.
    if (drawn_ && done_ < total_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // For example, 12 of 40 points after 6 s gives 2 points/s, 14 s left and 12 × 30 / 40 = 9
    // filled cells.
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

void SweepProgressBar::writeLine() {
    // Lines 0 to 10: the first point, then each tenth reached.
    const int tenths = total_ > 0 ? int(10LL * done_ / total_) : 10;
    const int due = done_ == 1 ? 1 : tenths + 1;
    if (due <= linesWritten_) return;
    linesWritten_ = due;
    std::fprintf(stderr, "%sbalayage : %d/%d points calculés.\n", prefix_.c_str(), done_, total_);
    std::fflush(stderr);
}

}  // namespace kinevar
