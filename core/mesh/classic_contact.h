// The classic mesh model's two contact rules, shared by its stiffness, its clearance function and
// the figures that read its flanks.
#pragma once

#include <cmath>

namespace kinevar {

// The zone factor at a mesh angle: half stiffness where both the double-contact zone and its
// mirror image allow it, none before engagement. In steady running the classic mesh angle stays
// in (c - p, c], where the factor is always 1.
inline double classicZoneFactor(double meshAngle, double contactAngle, double pitchAngle) {
    if (meshAngle < 0.0) return 0.0;
    return meshAngle <= contactAngle - pitchAngle && meshAngle <= 2.0 * pitchAngle - contactAngle
               ? 0.5
               : 1.0;
}

// Working flanks in contact (+1), inside the backlash (0), or past it on the back flank (-1).
inline double classicFlankSign(double meshDeflection, double backlash) {
    if (meshDeflection >= 0.0) return 1.0;
    if (std::fabs(meshDeflection) > 2.0 * backlash) return -1.0;
    return 0.0;
}

}  // namespace kinevar
