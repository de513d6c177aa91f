// Checks a derived case before anything is allocated: refusals for inputs that give no
// meaningful model, warnings for runs that will go on but whose results need a second look.
// Messages are French sentences that name the input field (label, group, key) and its value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/derived_model.h"
#include "model/case_fields.h"

namespace kinevar {

enum class Severity { Error, Warning };

struct CaseProblem {
    Severity severity;
    std::string field;    // key of the input field the problem comes from
    std::string message;  // French, complete sentence
};

struct ValidationLimits {
    std::uint64_t memoryBytes = 0;  // memory the histories may take; 0 means no limit
    std::string memorySource;       // French: where that figure comes from, for the message
};

// The limits of this machine as it stands: the memory still available to this process.
ValidationLimits machineLimits();

// The problems of a derived model's case, its mesh law's own inputs included.
std::vector<CaseProblem> validateCase(const DerivedModel& model,
                                      const ValidationLimits& limits = {});

bool hasErrors(const std::vector<CaseProblem>& problems);

}  // namespace kinevar
