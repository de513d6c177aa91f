// Normalises the inputs of a case in place and derives every model quantity from them.
#pragma once

#include "model/gear_pair_case.h"

namespace kinevar {

// Runs the whole derivation: the inputs normalised, then every SI and model quantity from them.
// Never fails: values that make no sense yield non-finite derived fields, which validateCase
// reports. Front ends call derive() (mesh/derived_model.h), which also builds the model.
void deriveParameters(GearPairCase& gearCase);

}  // namespace kinevar
