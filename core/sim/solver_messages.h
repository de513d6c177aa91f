// French sentences for what a solver run reports: why it stopped, and what to look at after it.
#pragma once

#include <string>

#include "model/gear_pair_case.h"
#include "sim/integrate_response.h"

namespace kinevar {

// Why a run that did not complete stopped (empty for a completed run).
std::string solverFailureMessage(const SolverReport& report);

// The warning for a completed run whose mesh went onto the back flanks (empty when it did not).
std::string backFlankWarning(const SolverReport& report, const GearPairCase& gearCase);

}  // namespace kinevar
