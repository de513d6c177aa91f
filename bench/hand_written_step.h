// The solver's step loop and post-pass written out by hand for eight degrees of freedom, with every
// kernel inlined: the yardstick the real solver's speed is measured against.
#pragma once

#include "model/gear_pair_case.h"

namespace kinevar::bench {

// Integrates the derived case like integrateResponse (same storage, step loop and post-pass, in
// the same order) and returns a few results, so the work cannot be optimised away.
double handWrittenRun(const GearPairCase& gearCase, int stepCount);

}  // namespace kinevar::bench
