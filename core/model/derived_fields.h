// The table of the derived model quantities of a case, in the record's order, with their units.
#pragma once

#include <span>
#include <string_view>

#include "model/gear_pair_case.h"

namespace kinevar {

struct DerivedField {
    std::string_view name;     // name of the record field
    std::string_view unit;     // SI unit ("" for a pure number)
    std::string_view meaning;  // short French description
    double GearPairCase::*member;
};

std::span<const DerivedField> derivedFields();

const DerivedField* findDerivedField(std::string_view name);

}  // namespace kinevar
