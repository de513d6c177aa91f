#include "report/steady_window.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

std::optional<SteadyWindow> steadyWindow(const std::vector<double>& time, double inputSpeedRpm,
                                         double pinionTeeth) {
    if (time.size() < 3 || !(inputSpeedRpm > 0.0) || !(pinionTeeth > 0.0)) return std::nullopt;
    SteadyWindow w;
    w.meshPeriod = 60.0 / (pinionTeeth * inputSpeedRpm);
    const double span = time.back() - time[1];
    const double periods = std::min(std::floor(0.5 * span / w.meshPeriod), pinionTeeth);
    if (!(periods >= 1.0)) return std::nullopt;
    w.meshPeriods = static_cast<int>(periods);
    w.lastRow = time.size() - 1;
    // Times in the files carry 8 decimals: allow for that rounding at the window's start.
    const double start = time.back() - periods * w.meshPeriod - 1e-9 * w.meshPeriod;
    const auto it = std::lower_bound(time.begin() + 1, time.end(), start);
    w.firstRow = std::size_t(it - time.begin());
    return w;
}

}  // namespace kinevar
