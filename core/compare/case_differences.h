// What differs between the cases of runs or sweeps set side by side: each case as its inputs'
// values in text (keys in a fixed order), and the keys whose text is not the same in every case.
// The text is the one --set takes, so that two values read alike exactly when they are the same
// number.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/gear_pair_case.h"

namespace kinevar {

struct NamedValue {
    std::string key;
    std::string value;
};
using NamedValues = std::vector<NamedValue>;

// Every input of the case, in the order of the field table, as --set writes it.
NamedValues caseInputValues(const GearPairCase& gearCase);

// One key whose value is not the same in every case: its value in each ("" where a case does not
// have the key).
struct ValueDifference {
    std::string key;
    std::vector<std::string> values;  // one per case, in the order given
};

// The keys that differ, in the order of their first appearance (the first case's order, then
// keys only later cases have).
std::vector<ValueDifference> differingValues(const std::vector<NamedValues>& cases);

// What differs between case `from` and case `to`: "inputSpeedRpm 2000 → 3000, pinionTipReliefUm
// 0 → 15", a key missing on one side reading "—", or "cas identiques" when nothing differs.
std::string differenceText(const std::vector<ValueDifference>& differences, std::size_t from,
                           std::size_t to);

inline constexpr const char* kIdenticalCases = "cas identiques";

}  // namespace kinevar
