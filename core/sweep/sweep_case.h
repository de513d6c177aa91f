// What a sweep checks of its case and its plan before it starts, shared by the command line and
// the window: the run's checks of the inputs a sweep reads, and windows short enough to count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/case_validation.h"
#include "sweep/sweep_plan.h"

namespace kinevar {

// False for the inputs a sweep chooses itself: the speed, the points per turn and the turns.
bool readBySweep(const std::string& field);

// validateCase's problems of a derived model, without those of the inputs a sweep chooses itself
// and without the warning on the load torque, which the sweep balances itself.
// Histories are not kept, so the machine's memory sets no limit.
std::vector<CaseProblem> sweepCaseProblems(const DerivedModel& model);

// A plan whose slowest pinion turn would take more steps than a window can count (an int):
// refused under the key "from"; nothing when every window fits.
std::optional<SweepSettingProblem> checkSweepWindows(const SweepPlan& plan);

}  // namespace kinevar
