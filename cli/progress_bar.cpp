#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace kinevar {

ProgressBar::ProgressBar() : enabled_(::isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    if (enabled_ && shownPercent_ >= 0) std::fputs("\r\033[K", stderr);
}

bool ProgressBar::update(int done, int total) {
    if (!enabled_ || total <= 0) return true;
    const int percent = int(100.0 * done / total);
    if (percent == shownPercent_) return true;
    shownPercent_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    const std::string bar =
        std::string(std::size_t(filled), '#') + std::string(std::size_t(kWidth - filled), '-');
    std::fprintf(stderr, "\rCalcul [%s] %3d %%", bar.c_str(), percent);
    std::fflush(stderr);
    return true;
}

}  // namespace kinevar
