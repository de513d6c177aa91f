#include "modal/model_matrices.h"

#include <cmath>

namespace kinevar {

double meshDampingAt(const GearPairCase& c, double k) {
    return meshDampingCoefficient(k, equivalentMeshMass(c), c.zeta1);
}

ModelMatrices modelMatrices(const GearPairCase& c, double meshStiffness) {
    ModelMatrices m;
    c.assembleMassMatrix(kDofCount, m.M.data());
    const double noFriction[3] = {0.0, 0.0, 0.0};
    c.assembleDampingStiffness(kDofCount, m.C.data(), m.K.data(), meshDampingAt(c, meshStiffness),
                               meshStiffness, noFriction, 0.0);
    return m;
}

}  // namespace kinevar
