// Refusals of inputs for which ISO 6336-1 method B gives no meaningful value, each naming the
// field and its value.
#pragma once

#include <string>
#include <vector>

#include "iso/iso_inputs.h"

namespace kinevar {

struct IsoInputProblem {
    std::string field;    // the IsoInputs or IsoRating member, as named in the code
    std::string message;  // French, a complete sentence with the value
};

std::vector<IsoInputProblem> checkIsoInputs(const IsoInputs& inputs);

}  // namespace kinevar
