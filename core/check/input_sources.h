// Which inputs each derived quantity is computed from, so that a message about a derived value
// can point at what the user typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/gear_pair_case.h"

namespace kinevar {

struct DerivedSource {
    std::string_view name;                 // the derived quantity
    std::vector<std::string_view> inputs;  // keys of the inputs it comes from
};

// The derived quantities worth checking, in the order of the derivation.
const std::vector<DerivedSource>& derivedSources();

// The source of one derived quantity (which must be in the table).
const DerivedSource& derivedSource(std::string_view name);

// Of these inputs, the one farthest from its default value (by ratio, either way): the likeliest
// cause of an odd derived value. The first one on a tie.
std::string_view likeliestCause(const GearPairCase& gearCase,
                                const std::vector<std::string_view>& inputs);

// "« label » (group, key) = value" for every input but `named`, joined with commas; empty when
// there is none.
std::string otherInputsText(const GearPairCase& gearCase,
                            const std::vector<std::string_view>& inputs, std::string_view named);

}  // namespace kinevar
