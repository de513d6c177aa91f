#include "api/kinevar_case.h"

#include <cmath>

#include "model/derived_fields.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

std::string jsonNumber(double value) {
    return std::isfinite(value) ? shortestText(value) : "null";
}

std::string jsonInput(const GearPairCase& gc, const InputField& field) {
    switch (field.type) {
        case FieldType::Real:
            return jsonNumber(gc.*(field.real));
        case FieldType::Choice:
            return "\"" + inputValueText(gc, field) + "\"";
        default:
            return inputValueText(gc, field);
    }
}

}  // namespace

std::vector<CaseProblem> runCaseProblems(const DerivedModel& model) {
    return validateCase(model, machineLimits());
}

std::vector<MeshQuantity> meshQuantities(const DerivedModel& model) {
    const GearPairCase& gc = model.gearCase();
    return {
        {"meanMeshStiffness", "N/m", "raideur d'engrènement moyenne sur une période (k̄)",
         meshStiffnessLevels(model.law()).mean},
        {"freePlay", "m", "jeu libre du modèle périodique, max(0, jeu × cos αw)",
         PeriodicLaw::freePlay(gc)},
        {"meshFrequencyHz", "Hz", "fréquence d'engrènement à la vitesse d'entrée",
         gc.z1 * gc.inputSpeedRpm / 60.0},
    };
}

std::string derivedJson(const DerivedModel& model) {
    const GearPairCase& gc = model.gearCase();
    std::string out = "{";
    const auto add = [&out](std::string_view key, const std::string& value) {
        if (out.size() > 1) out += ",";
        out += "\"" + std::string(key) + "\":" + value;
    };
    for (const InputField& field : inputFields()) add(field.key, jsonInput(gc, field));
    for (const DerivedField& field : derivedFields())
        add(field.name, jsonNumber(gc.*(field.member)));
    for (const MeshQuantity& quantity : meshQuantities(model))
        add(quantity.name, jsonNumber(quantity.value));
    const auto stepCount = stepCountFor(gc.turnCount, gc.omega, gc.timeStep);
    add("stepCount", stepCount ? std::to_string(*stepCount) : "null");
    return out + "}";
}

}  // namespace kinevar
