// Stability of the explicit central-difference scheme: it stays bounded only while
// dt <= 2 / omegaMax, omegaMax being the highest natural frequency of the model.
#pragma once

#include <cmath>
#include <cstdint>

#include "mesh/derived_model.h"

namespace kinevar {

// Highest natural frequency [rad/s] of M^-1 K with the mesh at the peak stiffness of its law and
// no friction (the modal analysis's modes at kMax); NaN when the masses allow no solution.
double highestNaturalFrequency(const DerivedModel& model);

// True when the time step is past the stability limit 2 / omegaMax (a frequency that could not
// be found sets no limit).
inline bool beyondStabilityLimit(double timeStep, double omegaMax) {
    return std::isfinite(omegaMax) && omegaMax > 0.0 && timeStep > 2.0 / omegaMax;
}

// Smallest points per turn whose time step is within the stability limit at this frequency;
// 2^31 (more than the points per turn can hold) when larger.
std::int64_t smallestStablePointsPerTurn(const GearPairCase& gearCase, double omegaMax);

}  // namespace kinevar
