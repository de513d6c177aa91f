#include "sim/stability.h"

#include <cmath>
#include <limits>

#include "modal/natural_modes.h"
#include "model/units.h"

namespace kinevar {

double highestNaturalFrequency(const DerivedModel& model) {
    // The stiffest the mesh gets, whichever law the model runs.
    return highestAngularFrequency(model.gearCase(), peakStiffness(model.law()));
}

std::int64_t smallestStablePointsPerTurn(const GearPairCase& gc, double omegaMax) {
    // dt = 2 pi / (ppt omega) <= 2 / omegaMax  <=>  ppt >= pi omegaMax / omega
    const double pi = kPi;
    const double points = std::ceil(pi * omegaMax / gc.omega);
    // Checked as a double: near zero speed the count overflows any integer. The points per turn
    // are a 32-bit integer, so one more than the largest says that none is enough.
    constexpr double kBeyond = double(std::numeric_limits<std::int32_t>::max()) + 1.0;
    return static_cast<std::int64_t>(points <= kBeyond ? points : kBeyond);
}

}  // namespace kinevar
