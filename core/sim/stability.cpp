#include "sim/stability.h"

#include <cmath>

#include "mesh/mesh_model.h"
#include "modal/natural_modes.h"

namespace kinevar {

double highestNaturalFrequency(const GearPairCase& gc) {
    // The stiffest the mesh gets, whichever model the case runs.
    return highestAngularFrequency(gc, peakStiffness(buildMeshModel(gc)));
}

std::int64_t smallestStablePointsPerTurn(const GearPairCase& gc, double omegaMax) {
    // dt = 2 pi / (ppt omega) <= 2 / omegaMax  <=>  ppt >= pi omegaMax / omega
    const double pi = std::acos(-1.0);
    return static_cast<std::int64_t>(std::ceil(pi * omegaMax / gc.omega));
}

}  // namespace kinevar
