// French sentences for what a solver run reports: why it stopped, and what to look at after it.
#pragma once

#include <string>

#include "model/gear_pair_case.h"
#include "sim/integrate_response.h"

namespace kinevar {

// Why a run that did not complete stopped (empty for a completed run). With the derived model of
// the run, a run that diverged also says what to change.
std::string solverFailureMessage(const SolverReport& report, const DerivedModel* model = nullptr);

// What to change in a model whose response diverged: enough points per turn for the stability
// limit, or the inputs that are far out of scale.
std::string divergenceAdvice(const DerivedModel& model);

// The warning for a completed run whose mesh went onto the back flanks (empty when it did not).
std::string backFlankWarning(const SolverReport& report, const GearPairCase& gearCase);

}  // namespace kinevar
