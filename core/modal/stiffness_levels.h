// The three levels of mesh stiffness that bound the natural frequencies of the pair: one pair
// in contact, the mean over a mesh period, and two pairs in contact.
#pragma once

#include "model/gear_pair_case.h"

namespace kinevar {

// Single-contact stiffness over double-contact stiffness, until the case carries its own.
inline constexpr double kDefaultSingleContactRatio = 0.5;

struct MeshStiffnessLevels {
    double single = 0.0;  // rho kMax: one pair in contact [N/m]
    double mean = 0.0;    // mean over one mesh period [N/m]
    double max = 0.0;     // kMax: two pairs in contact [N/m]
};

// Mean of a rectangular stiffness wave of contact ratio `contactRatio` (kMax where two pairs
// are in contact, rho kMax where one is, 0 where none is).
double meanMeshStiffness(double kMax, double contactRatio, double singleContactRatio);

// The levels of a derived case, with its contact ratio contactAngle / pitchAngle.
MeshStiffnessLevels meshStiffnessLevels(const GearPairCase& derivedCase,
                                        double singleContactRatio = kDefaultSingleContactRatio);

}  // namespace kinevar
