// Statistics of one window (one pinion turn) of a sweep point, gathered step by step without
// keeping the histories, and the test that says two windows agree.
#pragma once

#include <cstdint>

#include "mesh/periodic_mesh.h"

namespace kinevar {

struct WindowStatistics {
    double forceMax = 0.0, forceMin = 0.0, forceMean = 0.0, forceRms = 0.0, forceStd = 0.0;  // [N]
    double deflectionMax = 0.0, deflectionMin = 0.0, deflectionMean = 0.0;                   // [m]
    double deflectionPeakToPeak = 0.0;                                                       // [m]
    double separated = 0.0;  // fraction of the steps with the flanks apart
    double backFlank = 0.0;  // fraction of the steps on the back flanks
    double meanSpeed = 0.0;  // mean pinion speed [rad/s]
};

class WindowAccumulator {
public:
    // Sums are taken about `forceShift` (the static force), so that the standard deviation does
    // not lose its digits to the mean.
    explicit WindowAccumulator(double forceShift) : shift_(forceShift) {}

    void add(double force, double deflection, ContactRegion region, double pinionSpeed);
    WindowStatistics statistics() const;  // of the values added since the last reset
    void reset();

private:
    double shift_;
    std::int64_t count_ = 0, separated_ = 0, backFlank_ = 0;
    double forceSum_ = 0.0, forceSquares_ = 0.0, forceMax_ = 0.0, forceMin_ = 0.0;
    double deflectionSum_ = 0.0, deflectionMax_ = 0.0, deflectionMin_ = 0.0, speedSum_ = 0.0;
};

// Two windows agree when their force maximum, minimum, RMS and standard deviation differ by at
// most `forceTolerance` and their peak-to-peak deflections by at most `deflectionTolerance`.
bool windowsAgree(const WindowStatistics& a, const WindowStatistics& b, double forceTolerance,
                  double deflectionTolerance);

}  // namespace kinevar
