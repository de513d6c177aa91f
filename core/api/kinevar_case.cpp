/*
 * Turns a derived model into what `derive` prints: the inputs, the case's derived fields, three
 * mesh quantities and the step count, as aligned text lines or as one JSON object. Both outputs
 * walk the same lists in the same order, so an entry added to inputFields, derivedFields or
 * meshQuantities appears in both.
 */
#include "api/kinevar_case.h"

#include <cmath>
#include <cstdio>

#include "model/derived_fields.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// JSON has no NaN or infinity, so those values become null.
std::string jsonNumber(double value) {
    return std::isfinite(value) ? shortestText(value) : "null";
}

// Real inputs are read through their member pointer and written as numbers, and choices are quoted
// as strings. Every other type is written unquoted, as inputValueText gives it.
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

// One "  name = value  meaning" line of the derived text, in the columns `derive` has always used.
std::string derivedLine(const char* format, const std::string& a, const std::string& b,
                        const std::string& c) {
    // The first call only measures the line. The buffer gets one more byte for snprintf's
    // terminating zero, which pop_back then removes.
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), c.c_str());
    std::string line(std::size_t(size) + 1, '\0');
    std::snprintf(line.data(), line.size(), format, a.c_str(), b.c_str(), c.c_str());
    line.pop_back();
    return line;
}

}  // namespace

std::vector<CaseProblem> runCaseProblems(const DerivedModel& model) {
    return validateCase(model, machineLimits());
}

std::vector<MeshQuantity> meshQuantities(const DerivedModel& model) {
    const GearPairCase& gc = model.gearCase();
    // The mesh frequency is the pinion's teeth times its revolutions per second: 20 teeth at 1500
    // rpm give 20 × 25 = 500 Hz.
    return {
        {"meanMeshStiffness", "N/m", "raideur d'engrènement moyenne sur une période (k̄)",
         meshStiffnessLevels(model.law()).mean},
        {"freePlay", "m", "jeu libre du modèle périodique, max(0, jeu × cos αw)",
         PeriodicLaw::freePlay(gc)},
        {"meshFrequencyHz", "Hz", "fréquence d'engrènement à la vitesse d'entrée",
         gc.z1 * gc.inputSpeedRpm / 60.0},
    };
}

std::string derivedText(const DerivedModel& model) {
    const GearPairCase& gc = model.gearCase();
    std::string out = "Entrées normalisées\n";
    for (const InputField& field : inputFields())
        out += derivedLine("  %-24s = %-22s %s", std::string(field.key), inputValueText(gc, field),
                           std::string(field.group)) +
               ", " + std::string(field.label) + "\n";
    out += "\nGrandeurs dérivées\n";
    const char* const quantityFormat = "  %-24s = %-28s %s\n";
    for (const DerivedField& field : derivedFields()) {
        // A field with no unit gets no trailing space. Mesh quantities below always append a space
        // and their unit.
        const std::string value = shortestText(gc.*(field.member)) +
                                  (field.unit.empty() ? "" : " " + std::string(field.unit));
        out +=
            derivedLine(quantityFormat, std::string(field.name), value, std::string(field.meaning));
    }
    for (const MeshQuantity& quantity : meshQuantities(model)) {
        const std::string value = shortestText(quantity.value) + " " + std::string(quantity.unit);
        out += derivedLine(quantityFormat, std::string(quantity.name), value,
                           std::string(quantity.meaning));
    }
    // A step count that cannot be computed is shown as "(incalculable)" rather than a number.
    const auto stepCount = stepCountFor(gc.turnCount, gc.omega, gc.timeStep);
    out += derivedLine(quantityFormat, "stepCount",
                       stepCount ? std::to_string(*stepCount) : "(incalculable)",
                       "colonnes d'historique (2 + nombre de pas)");
    return out;
}

std::string derivedJson(const DerivedModel& model) {
    const GearPairCase& gc = model.gearCase();
    std::string out = "{";
    const auto add = [&out](std::string_view key, const std::string& value) {
        // Before the first key, out holds only the opening brace, so every later key is preceded
        // by a comma.
        if (out.size() > 1) out += ",";
        out += "\"" + std::string(key) + "\":" + value;
    };
    for (const InputField& field : inputFields()) add(field.key, jsonInput(gc, field));
    for (const DerivedField& field : derivedFields())
        add(field.name, jsonNumber(gc.*(field.member)));
    for (const MeshQuantity& quantity : meshQuantities(model))
        add(quantity.name, jsonNumber(quantity.value));
    const auto stepCount = stepCountFor(gc.turnCount, gc.omega, gc.timeStep);
    // The step count becomes null when it cannot be computed, as a non-finite number does.
    add("stepCount", stepCount ? std::to_string(*stepCount) : "null");
    return out + "}";
}

}  // namespace kinevar
