// The position-dependent tooth friction and mesh stiffness of the gear pair.
#include <cmath>

#include "mesh/classic_contact.h"
#include "model/gear_pair_case.h"

namespace kinevar {

void GearPairCase::frictionAtMesh(double meshAngle, double out[3]) const {
    // Linear from mu1 at engagement to mu2 at the pitch point and on to mu3 at the end of
    // contact; pairs outside the contact zone get the nearer line extended.
    for (int j = 0; j < 3; ++j) {
        const double a = meshAngle + static_cast<double>(j - 1) * pitchAngle;
        if (a <= approachAngle)
            out[j] = mu1 + (a / approachAngle) * (mu2 - mu1);
        else
            out[j] = mu2 + ((a - approachAngle) / recessAngle) * (mu3 - mu2);
    }
}

double GearPairCase::meshStiffness(double meshAngle, double meshDeflection) const {
    return classicZoneFactor(meshAngle, contactAngle, pitchAngle) *
           (classicFlankSign(meshDeflection, backlash) * kMax);
}

}  // namespace kinevar
