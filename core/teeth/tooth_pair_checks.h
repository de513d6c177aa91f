// What makes the tooth-geometry model meaningless (errors) or less trustworthy (warnings), as
// data: each problem names the case input it comes from, that input's value in the input's own
// unit, and says why in French, so that the caller can refuse the case or warn about it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

struct ToothPairProblem {
    std::string field;    // the case input: "pinionTipReliefUm", "shaft2DiameterMm", ...
    std::string value;    // its value in that input's unit (um, mm, Pa, ...), as text
    std::string message;  // why, in French
    bool warning = false;
};

// The checks of the materials, the tool, the path of contact, the tooth roots, the gear bodies
// and the tip reliefs; a check whose premises were already refused is skipped.
std::vector<ToothPairProblem> checkToothPair(const ToothPairInputs& pair);

// A tip relief shape's name, "linear" or "parabolic".
std::optional<ToothPairProblem> checkReliefShapeName(std::string_view name);

}  // namespace kinevar::teeth
