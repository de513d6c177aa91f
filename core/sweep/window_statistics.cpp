#include "sweep/window_statistics.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

void WindowAccumulator::add(double force, double deflection, ContactRegion region,
                            double pinionSpeed) {
    if (count_ == 0) {
        forceMax_ = forceMin_ = force;
        deflectionMax_ = deflectionMin_ = deflection;
    }
    ++count_;
    const double shifted = force - shift_;
    forceSum_ += shifted;
    forceSquares_ += shifted * shifted;
    forceMax_ = std::max(forceMax_, force);
    forceMin_ = std::min(forceMin_, force);
    deflectionSum_ += deflection;
    deflectionMax_ = std::max(deflectionMax_, deflection);
    deflectionMin_ = std::min(deflectionMin_, deflection);
    separated_ += region == ContactRegion::Free;
    backFlank_ += region == ContactRegion::BackFlank;
    speedSum_ += pinionSpeed;
}

WindowStatistics WindowAccumulator::statistics() const {
    WindowStatistics w;
    if (count_ == 0) return w;
    const double n = double(count_);
    const double shiftedMean = forceSum_ / n;
    const double shiftedSquares = forceSquares_ / n;
    w.forceMax = forceMax_;
    w.forceMin = forceMin_;
    w.forceMean = shift_ + shiftedMean;
    // RMS about zero from the shifted sums: mean(f^2) = mean(d^2) + 2 shift mean(d) + shift^2.
    w.forceRms =
        std::sqrt(std::max(0.0, shiftedSquares + 2.0 * shift_ * shiftedMean + shift_ * shift_));
    w.forceStd = std::sqrt(std::max(0.0, shiftedSquares - shiftedMean * shiftedMean));
    w.deflectionMax = deflectionMax_;
    w.deflectionMin = deflectionMin_;
    w.deflectionMean = deflectionSum_ / n;
    w.deflectionPeakToPeak = deflectionMax_ - deflectionMin_;
    w.separated = double(separated_) / n;
    w.backFlank = double(backFlank_) / n;
    w.meanSpeed = speedSum_ / n;
    return w;
}

void WindowAccumulator::reset() {
    *this = WindowAccumulator(shift_);
}

bool windowsAgree(const WindowStatistics& a, const WindowStatistics& b, double forceTolerance,
                  double deflectionTolerance) {
    const auto close = [](double x, double y, double tolerance) {
        return std::fabs(x - y) <= tolerance;
    };
    return close(a.forceMax, b.forceMax, forceTolerance) &&
           close(a.forceMin, b.forceMin, forceTolerance) &&
           close(a.forceRms, b.forceRms, forceTolerance) &&
           close(a.forceStd, b.forceStd, forceTolerance) &&
           close(a.deflectionPeakToPeak, b.deflectionPeakToPeak, deflectionTolerance);
}

}  // namespace kinevar
