#include "compare/case_differences.h"

#include <algorithm>

#include "model/case_fields.h"

namespace kinevar {

NamedValues caseInputValues(const GearPairCase& gearCase) {
    NamedValues values;
    for (const InputField& field : inputFields())
        values.push_back({std::string(field.key), inputValueText(gearCase, field)});
    return values;
}

std::vector<ValueDifference> differingValues(const std::vector<NamedValues>& cases) {
    std::vector<std::string> keys;
    for (const NamedValues& values : cases)
        for (const NamedValue& value : values)
            if (std::find(keys.begin(), keys.end(), value.key) == keys.end())
                keys.push_back(value.key);
    std::vector<ValueDifference> differences;
    for (const std::string& key : keys) {
        ValueDifference difference{key, {}};
        for (const NamedValues& values : cases) {
            const auto found = std::find_if(values.begin(), values.end(),
                                            [&key](const NamedValue& v) { return v.key == key; });
            difference.values.push_back(found == values.end() ? std::string() : found->value);
        }
        if (std::adjacent_find(difference.values.begin(), difference.values.end(),
                               std::not_equal_to<>()) != difference.values.end())
            differences.push_back(std::move(difference));
    }
    return differences;
}

std::string differenceText(const std::vector<ValueDifference>& differences, std::size_t from,
                           std::size_t to) {
    const auto shown = [](const std::string& value) { return value.empty() ? "—" : value; };
    std::string text;
    for (const ValueDifference& difference : differences) {
        const std::string& before = difference.values.at(from);
        const std::string& after = difference.values.at(to);
        if (before == after) continue;
        if (!text.empty()) text += ", ";
        text += difference.key + " " + shown(before) + " → " + shown(after);
    }
    return text.empty() ? kIdenticalCases : text;
}

}  // namespace kinevar
