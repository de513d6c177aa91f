// What the derivation changed in the inputs of a case (tooth counts raised to the minimum,
// magnitudes made positive, the centre distance brought into its range...), worded for the user
// so that no input changes silently.
#pragma once

#include <string>
#include <vector>

#include "model/gear_pair_case.h"

namespace kinevar {

struct InputChange {
    std::string key;      // the input field that changed
    std::string message;  // French, e.g. "« Entraxe [mm] » (…, centerDistanceMm) : 140 → 150
                          // (entraxe minimal)"
};

// Every input whose value differs between `entered` and `normalised` (the same case before and
// after deriveParameters), in the order of the field table, with the reason where it is known.
std::vector<InputChange> inputChanges(const GearPairCase& entered, const GearPairCase& normalised);

}  // namespace kinevar
