// The ISO 6336-1 method B inputs of a derived Kinevar case.
#pragma once

#include "iso/iso_inputs.h"
#include "model/gear_pair_case.h"

namespace kinevar {

// Kinevar's gears are solid discs cut without profile shift (the operating centre distance
// opens backlash instead), with tips at d + 2·h_a and roots on the ISO 53 profile A rack
// (dedendum 1.25·m), since a case has no dedendum of its own. The pinion is the driving gear
// and carries the motor torque at the input speed; the face width is the common one, and ε_α the
// case's operating contact ratio. `derived` must have been through deriveParameters.
IsoInputs isoInputsFromCase(const GearPairCase& derived, const IsoRating& rating = {});

}  // namespace kinevar
