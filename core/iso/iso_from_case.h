// The ISO 6336-1 method B inputs of a derived Kinevar case.
#pragma once

#include <string>
#include <vector>

#include "iso/iso_input_checks.h"
#include "iso/iso_inputs.h"
#include "model/gear_pair_case.h"

namespace kinevar {

// Kinevar's gears are solid discs cut without profile shift (the operating centre distance
// opens backlash instead), with tips at d + 2·h_a and roots on the ISO 53 profile A rack
// (dedendum 1.25·m), since a case has no dedendum of its own. The pinion is the driving gear
// and carries the motor torque at the input speed; the face width is the common one, and ε_α the
// case's operating contact ratio. `derived` must have been through deriveParameters.
IsoInputs isoInputsFromCase(const GearPairCase& derived, const IsoRating& rating = {});

// The designed tip and root relief of the case's gears, the one place the rating reads them:
// the tooth-geometry model's tip reliefs, and no root relief. The other mesh models have no
// profile modification: their profiles are unmodified, for which the standard takes the relief
// that running-in wears (C_ay).
struct IsoProfileRelief {
    std::optional<double> pinionTipUm, wheelTipUm;
    double pinionRootUm = 0.0, wheelRootUm = 0.0;
};
IsoProfileRelief designedProfileRelief(const GearPairCase& gearCase);

// The rating inputs of the case (class, material, σ_Hlim, K_A) with its designed relief.
IsoRating isoRatingOfCase(const GearPairCase& gearCase);

// Both together: what the standard's K_v of a derived case is computed from.
IsoInputs isoInputsOfCase(const GearPairCase& derived);

// checkIsoInputs's refusals with the case's input named where one gives the refused value
// ("« Couple moteur [N·m] » (Transmission, Définition, motorTorque) = 0 : …").
std::vector<IsoInputProblem> isoCaseProblems(const IsoInputs& inputs);

}  // namespace kinevar
