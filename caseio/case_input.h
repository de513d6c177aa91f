// Reading the inputs of a case from a TOML case file and from "key=value" settings, and writing
// a case back as a commented case file. Keys are the input field names of GearPairCase, values
// are in the form's units.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "model/gear_pair_case.h"

namespace kinevar {

// Bad input; what() is a French sentence naming the key, the value and, where known, the line.
class CaseInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A case file may hold the settings of a speed sweep in a table of this name; the inputs of the
// case ignore it.
inline constexpr std::string_view kSweepTableName = "sweep";

// Applies every key of a TOML case file over the values already in gearCase. Unknown keys,
// wrong types and non-finite numbers throw CaseInputError; gearCase is then left unchanged.
void applyCaseFile(GearPairCase& gearCase, const std::string& path);
void applyCaseText(GearPairCase& gearCase, std::string_view text, const std::string& sourceName);

// Applies one "key=value" setting, with the same checks.
void applySetting(GearPairCase& gearCase, std::string_view assignment);

// The inputs of a case as a TOML case file, one key per line with the form's label and the unit
// as a comment. Reading it back gives the same inputs, bit for bit.
std::string caseFileText(const GearPairCase& gearCase);

}  // namespace kinevar
