// The three levels of mesh stiffness that bound the natural frequencies of the pair: one pair
// in contact, the mean over a mesh period, and two pairs in contact.
#pragma once

#include "model/gear_pair_case.h"

namespace kinevar {

struct MeshStiffnessLevels {
    double single = 0.0;  // rho kMax: one pair in contact [N/m]
    double mean = 0.0;    // mean over one mesh period [N/m]
    double max = 0.0;     // kMax: two pairs in contact [N/m]
};

// The levels of a derived case's teeth, from the periodic mesh model with the case's
// single-contact ratio, whichever model the case runs: they are properties of the gears.
MeshStiffnessLevels meshStiffnessLevels(const GearPairCase& derivedCase);

}  // namespace kinevar
