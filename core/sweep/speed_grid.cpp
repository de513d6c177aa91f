#include "sweep/speed_grid.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

std::vector<double> gridSpeeds(const SweepSettings& s) {
    std::vector<double> speeds(std::size_t(s.count));
    const double last = double(s.count - 1);
    const double ratio = std::log(s.toRpm / s.fromRpm);
    for (int i = 0; i < s.count; ++i) {
        const double t = double(i) / last;
        speeds[std::size_t(i)] =
            s.linear ? s.fromRpm + (s.toRpm - s.fromRpm) * t : s.fromRpm * std::exp(ratio * t);
    }
    // Both ends exactly as asked, whatever the rounding of the spacing.
    speeds.front() = s.fromRpm;
    speeds.back() = s.toRpm;
    return speeds;
}

std::vector<double> sweepSpeeds(const SweepSettings& s, const std::vector<Crossing>& crossings) {
    std::vector<double> speeds = gridSpeeds(s);
    if (s.refine) {
        for (const Crossing& crossing : crossings) {
            for (int k = 0; k < kRefinementPoints; ++k) {
                const double offset = kRefinementSpan * (2.0 * k / (kRefinementPoints - 1) - 1.0);
                const double speed = crossing.speedRpm * (1.0 + offset);
                if (speed >= s.fromRpm && speed <= s.toRpm) speeds.push_back(speed);
            }
        }
    }
    std::sort(speeds.begin(), speeds.end());
    speeds.erase(std::unique(speeds.begin(), speeds.end()), speeds.end());
    return speeds;
}

}  // namespace kinevar
