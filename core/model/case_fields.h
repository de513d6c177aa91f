// The table of the input fields: key (the record's field name), the label, the unit the value is
// held in and where it sits in the window. The 44 inputs of the form come first, then the mesh
// model and its parameters. Case files, the command line and the window all read and write the
// inputs through this one table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/gear_pair_case.h"

namespace kinevar {

enum class FieldType {
    Integer,  // 32-bit integer
    Real,     // double
    Choice,   // one of named values (the mesh model, the ISO material group)
    Boolean,
};

// Which mesh models read an input. The form keeps every input of the original, read or not, so
// that its case files stay whole; an input no model reads changes no result.
enum class InputReaders {
    EveryModel,
    PeriodicModel,  // the periodic model's own parameters
    NoModel,        // kept in the form and the case files only
    IsoRating,      // read by the ISO 6336-1 rating alone, not by the simulation
};

// How a Choice field reads and writes its enum member, by the index of the value.
struct ChoiceMember {
    std::int32_t (*get)(const GearPairCase&);
    void (*set)(GearPairCase&, std::int32_t);
    std::span<const std::string_view> keys;  // case-file names, in the enum's order
};

struct InputField {
    std::string_view key;    // name of the record field, used in case files and --set
    std::string_view label;  // the form's label, exactly as shown
    std::string_view group;  // the form's group box, e.g. "Roue motrice, Définition"
    std::string_view unit;   // unit of the stored value ("" for a pure number)
    FieldType type;
    std::int32_t GearPairCase::*integer = nullptr;
    double GearPairCase::*real = nullptr;
    const ChoiceMember* choice = nullptr;
    bool GearPairCase::*flag = nullptr;
    InputReaders readers = InputReaders::EveryModel;
    // What the input is, where its label does not say it (French, UTF-8); "" when it does.
    std::string_view help = {};
};

// How many inputs the main form shows: the first ones of the table. The mesh model's inputs
// follow, then the ISO rating's.
inline constexpr std::size_t kFormInputCount = 44;

// All inputs, in the record's order.
std::span<const InputField> inputFields();

// The field with this key, or nullptr.
const InputField* findInputField(std::string_view key);

// A numeric input's value (an integer as a double): for an Integer or Real field only.
inline double numericValue(const GearPairCase& gearCase, const InputField& field) {
    return field.type == FieldType::Integer ? static_cast<double>(gearCase.*(field.integer))
                                            : gearCase.*(field.real);
}

// The names a Choice field accepts, in order.
std::span<const std::string_view> choiceNames(const InputField& field);

// An input's value as text, as --set takes it: an integer, the shortest text that reads back to
// the same double, a choice's name, true or false.
std::string inputValueText(const GearPairCase& gearCase, const InputField& field);

// The value of a Choice field named `name`, as its index, or nothing.
std::optional<std::int32_t> choiceNamed(const InputField& field, std::string_view name);

// A Choice field's value as its index in choiceNames, and the value of an index.
std::int32_t choiceIndex(const GearPairCase& gearCase, const InputField& field);
void setChoiceIndex(GearPairCase& gearCase, const InputField& field, std::int32_t index);

// Whether the model `model` reads this input.
bool modelReads(const InputField& field, MeshModelKind model);

// "lue par les deux modèles d'engrènement", "lue par le modèle périodique seul", "lue par aucun
// modèle : elle ne change aucun résultat" or "lue par le calcul ISO 6336-1 seul…" (UTF-8).
std::string readersText(const InputField& field);

// Why an input is of no use to a model, in one French sentence naming the input and the model;
// "" when the model reads it (or the key names no input).
std::string unreadInputText(std::string_view key, MeshModelKind model);

// « label » (group, key): how messages name an input field.
std::string describeField(const std::string& key);

// The value of an input field as the form shows it.
std::string fieldValueText(const GearPairCase& gearCase, const std::string& key);

}  // namespace kinevar
