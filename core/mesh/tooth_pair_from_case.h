// The tooth-geometry model's inputs of a derived case: the teeth as the derivation gives them
// (module, pressure angle, tip radii, operating centre distance and pressure angle, widths), the
// materials of the form, the gear bodies held rigid at the shafts' diameters, and the tool and
// tip reliefs of the mesh model's own inputs.
#pragma once

#include "model/gear_pair_case.h"
#include "teeth/tooth_pair_inputs.h"

namespace kinevar {

teeth::ToothPairInputs toothPairInputs(const GearPairCase& derivedCase);

// The relief shape of the case's index (kTipReliefShapeKeys).
teeth::ReliefShape tipReliefShapeOf(const GearPairCase& gearCase);

}  // namespace kinevar
