#include "modal/stiffness_levels.h"

namespace kinevar {

double meanMeshStiffness(double kMax, double contactRatio, double singleContactRatio) {
    const double eps = contactRatio, rho = singleContactRatio;
    if (eps >= 2.0) return kMax;               // two pairs or more at every instant
    if (eps < 1.0) return kMax * (rho * eps);  // gaps with no pair in contact
    // Two pairs over (eps - 1) of the period, one pair over (2 - eps).
    return kMax * ((eps - 1.0) + rho * (2.0 - eps));
}

MeshStiffnessLevels meshStiffnessLevels(const GearPairCase& c, double singleContactRatio) {
    const double contactRatio = c.contactAngle / c.pitchAngle;
    return {singleContactRatio * c.kMax,
            meanMeshStiffness(c.kMax, contactRatio, singleContactRatio), c.kMax};
}

}  // namespace kinevar
