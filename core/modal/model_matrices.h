// The mass, damping and stiffness matrices of the model for a modal analysis: the mesh at a
// fixed stiffness and without friction, so that C and K are symmetric.
#pragma once

#include <array>

#include "mesh/system_matrices.h"
#include "model/gear_pair_case.h"

namespace kinevar {

using DofMatrix = std::array<double, kDofCount * kDofCount>;  // row-major

struct ModelMatrices {
    DofMatrix M{};
    DofMatrix C{};
    DofMatrix K{};
};

// Mesh damping at stiffness k, as the solver computes it: 2 zeta1 sqrt(|k| meq).
double meshDampingAt(const GearPairCase& derivedCase, double meshStiffness);

// M, and C, K from assembleDampingStiffness with the mesh at `meshStiffness`, its damping from
// meshDampingAt, and no friction.
ModelMatrices modelMatrices(const GearPairCase& derivedCase, double meshStiffness);

}  // namespace kinevar
