// The checks of a derived case as a command-line program reports them on standard error.
#pragma once

#include <string_view>

#include "model/gear_pair_case.h"

namespace kinevar {

// Prints the problems of the derived case, "PROGRAM : erreur : …" and, with `warnings`,
// "PROGRAM : attention : …", then the refusal when there is an error. True when the case may run.
bool reportCaseProblems(std::string_view program, const GearPairCase& derived,
                        bool warnings = true);

}  // namespace kinevar
