// The table of the 44 input fields: key (the record's field name), the form's label, the unit the
// value is held in and where it sits on the form. Case files, the command line and the window all
// read and write the inputs through this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/gear_pair_case.h"

namespace kinevar {

enum class FieldType { Integer, Real };

struct InputField {
    std::string_view key;    // name of the record field, used in case files and --set
    std::string_view label;  // the form's label, exactly as shown
    std::string_view group;  // the form's group box, e.g. "Roue motrice, Définition"
    std::string_view unit;   // unit of the stored value ("" for a pure number)
    FieldType type;
    std::int32_t GearPairCase::*integer = nullptr;
    double GearPairCase::*real = nullptr;
};

// All inputs, in the record's order.
std::span<const InputField> inputFields();

// The field with this key, or nullptr.
const InputField* findInputField(std::string_view key);

// « label » (group, key): how messages name an input field.
std::string describeField(const std::string& key);

// The value of an input field as the form shows it.
std::string fieldValueText(const GearPairCase& gearCase, const std::string& key);

}  // namespace kinevar
