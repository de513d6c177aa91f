// The checks of a derived case as a command-line program reports them on standard error.
#pragma once

#include <string_view>

#include "mesh/derived_model.h"

namespace kinevar {

// Prints the problems of the derived model, "PROGRAM : erreur : …" and, with `warnings`,
// "PROGRAM : attention : …", then the refusal when there is an error. True when the case may run.
bool reportCaseProblems(std::string_view program, const DerivedModel& model, bool warnings = true);

}  // namespace kinevar
