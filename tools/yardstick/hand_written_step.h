// The solver's step loop and post-pass written out by hand for eight degrees of freedom, with every
// kernel inlined: the yardstick the real solver's speed is measured against.
#pragma once

#include "model/gear_pair_case.h"
#include "sim/run_histories.h"

namespace kinevar::yardstick {

// Integrates the derived case like integrateResponse (same storage, start-up, step loop and
// post-pass, in the same order) into `histories` (n = 8, stepCount as given).
void handWrittenRun(const GearPairCase& gearCase, int stepCount, RunHistories& histories);

}  // namespace kinevar::yardstick
