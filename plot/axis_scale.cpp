#include "plot/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kinevar {
namespace {

// About nine significant digits for the ticks; the floor keeps steps far above the denormals.
constexpr double kMinimumRelativeSpan = 1e-9;
constexpr double kMinimumSpan = 1e-30;

}  // namespace

double minimumSpan(double magnitude) {
    return std::fmax(kMinimumRelativeSpan * std::fabs(magnitude), kMinimumSpan);
}

void boundRange(double& min, double& max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        min = -1.0;
        max = 1.0;
        return;
    }
    min = std::clamp(min, -kAxisLimit, kAxisLimit);
    max = std::clamp(max, -kAxisLimit, kAxisLimit);
    if (max < min) std::swap(min, max);
    const double magnitude = std::fmax(std::fabs(min), std::fabs(max));
    if (max - min >= minimumSpan(magnitude)) return;
    // Opened a little beyond the minimum, so that the rounding of the new ends and their larger
    // magnitude still pass the test above: bounding a bounded range changes nothing.
    const double needed = 1.01 * minimumSpan(magnitude);
    const double middle = min + 0.5 * (max - min);
    min = std::clamp(middle - 0.5 * needed, -kAxisLimit, kAxisLimit - needed);
    max = min + needed;
}

double niceStep(double span, int ticks) {
    if (!(span > 0.0) || !std::isfinite(span) || ticks < 1) return 1.0;
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    const double nice = mantissa <= 1.0   ? 1.0
                        : mantissa <= 2.0 ? 2.0
                        : mantissa <= 5.0 ? 5.0
                                          : 10.0;
    return nice * power;
}

double tickStep(double min, double max, int ticks) {
    boundRange(min, max);
    return niceStep(max - min, ticks);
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
    min = std::clamp(min, -kAxisLimit, kAxisLimit);
    max = std::clamp(max, -kAxisLimit, kAxisLimit);
    if (max < min) std::swap(min, max);
    const double span = max - min;
    if (span < minimumSpan(std::fmax(std::fabs(min), std::fabs(max)))) {
        // A constant, or a ripple finer than an axis can show: opened by a tenth of its value
        // (by 1 around zero and values too small for that).
        const double middle = min + 0.5 * span;
        const double tenth = 0.1 * std::fabs(middle);
        const double half = tenth >= minimumSpan(middle) ? tenth : 1.0;
        min = middle - half;
        max = middle + half;
    } else {
        // Padding never takes a range across zero, and a range that starts at zero give or take
        // rounding (a force from rest) keeps its axis at zero.
        const double nearZero = 1e-4 * span;
        min = min >= -nearZero ? std::fmax(0.0, min - padding * span) : min - padding * span;
        max = max <= nearZero ? std::fmin(0.0, max + padding * span) : max + padding * span;
    }
    const double step = niceStep(max - min, ticks);
    min = std::floor(min / step) * step;
    max = std::ceil(max / step) * step;
    return step;
}

}  // namespace kinevar
