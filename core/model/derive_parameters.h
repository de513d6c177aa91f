// Normalises the inputs of a case in place and derives every model quantity from them.
#pragma once

#include <functional>

#include "model/gear_pair_case.h"

namespace kinevar {

// Runs the whole derivation. refreshForm, when given, is called once, right after the inputs
// have reached their normalised values and before the operating geometry is computed, so that a
// form can show the normalised inputs even if the run stops later. Never fails: values that make
// no sense yield non-finite derived fields, which validateCase reports.
void deriveParameters(GearPairCase& gearCase, const std::function<void()>& refreshForm = {});

}  // namespace kinevar
