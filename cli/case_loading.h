// Builds the case of a command from its sources and reports refused input on standard error.
#pragma once

#include <optional>

#include "cli/commands.h"
#include "model/gear_pair_case.h"

namespace kinevar {

// The case from defaults, case file and settings, or nothing after printing why it was refused.
std::optional<GearPairCase> loadCase(const CaseSource& source);

// Prints the problems of a derived case (warnings and refusals); true when it may run.
bool reportValidation(const GearPairCase& derived);

}  // namespace kinevar
