#include "plot/axis_scale.h"

#include <cmath>

namespace kinevar {

double niceStep(double span, int ticks) {
    if (!(span > 0.0) || !std::isfinite(span)) return 1.0;
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    const double nice = mantissa <= 1.0   ? 1.0
                        : mantissa <= 2.0 ? 2.0
                        : mantissa <= 5.0 ? 5.0
                                          : 10.0;
    return nice * power;
}

int stepDecimals(double step) {
    const int decimals = int(-std::floor(std::log10(step) + 1e-9));
    return decimals > 0 ? decimals : 0;
}

double niceRange(double& min, double& max, int ticks, double padding) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        min = -1.0;
        max = 1.0;
        return 0.5;
    }
    double span = max - min;
    if (!(span > 1e-12 * std::fmax(std::fabs(min), std::fabs(max)))) {
        const double half = min == 0.0 ? 1.0 : 0.1 * std::fabs(min);
        min -= half;
        max += half;
        span = max - min;
    } else {
        // Padding never takes a range across zero, and a range that starts at zero give or take
        // rounding (a force from rest) keeps its axis at zero.
        const double nearZero = 1e-4 * span;
        min = min >= -nearZero ? std::fmax(0.0, min - padding * span) : min - padding * span;
        max = max <= nearZero ? std::fmin(0.0, max + padding * span) : max + padding * span;
        span = max - min;
    }
    const double step = niceStep(span, ticks);
    min = std::floor(min / step) * step;
    max = std::ceil(max / step) * step;
    return step;
}

}  // namespace kinevar
