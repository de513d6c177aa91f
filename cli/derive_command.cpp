// kinevar-cli derive: the normalised inputs and every derived quantity of a case.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caseio/case_check.h"
#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "mesh/derived_model.h"
#include "model/case_fields.h"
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

// What the mesh asks of the run, beside the record's derived fields: the mean stiffness of the
// teeth over a mesh period, the free play of the clearance function and the mesh frequency.
struct MeshQuantity {
    std::string_view name;
    std::string_view unit;
    std::string_view meaning;
    double value;
};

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

void printJson(const DerivedModel& model) {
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
    std::puts((out + "}").c_str());
}

void printText(const DerivedModel& model) {
    const GearPairCase& gc = model.gearCase();
    std::puts("Entrées normalisées");
    for (const InputField& field : inputFields())
        std::printf("  %-24s = %-22s %s, %s\n", std::string(field.key).c_str(),
                    inputValueText(gc, field).c_str(), std::string(field.group).c_str(),
                    std::string(field.label).c_str());
    std::puts("\nGrandeurs dérivées");
    for (const DerivedField& field : derivedFields()) {
        const std::string value = shortestText(gc.*(field.member)) +
                                  (field.unit.empty() ? "" : " " + std::string(field.unit));
        std::printf("  %-24s = %-28s %s\n", std::string(field.name).c_str(), value.c_str(),
                    std::string(field.meaning).c_str());
    }
    for (const MeshQuantity& quantity : meshQuantities(model)) {
        const std::string value = shortestText(quantity.value) + " " + std::string(quantity.unit);
        std::printf("  %-24s = %-28s %s\n", std::string(quantity.name).c_str(), value.c_str(),
                    std::string(quantity.meaning).c_str());
    }
    const auto stepCount = stepCountFor(gc.turnCount, gc.omega, gc.timeStep);
    std::printf("  %-24s = %-28s %s\n", "stepCount",
                stepCount ? std::to_string(*stepCount).c_str() : "(incalculable)",
                "colonnes d'historique (2 + nombre de pas)");
}

// The derived quantities are printed even for a refused case: they show why it was refused.
int deriveCommand(const CaseSource& source, bool json) {
    const std::optional<DerivedModel> model = loadDerivedModel(source);
    if (!model) return kExitBadInput;
    if (json)
        printJson(*model);
    else
        printText(*model);
    std::fflush(stdout);
    return reportCaseProblems(kProgram, *model) ? kExitOk : kExitBadInput;
}

struct DeriveOptions {
    CaseSource source;
    bool json = false;
};

}  // namespace

Subcommand addDeriveCommand(CLI::App& app) {
    auto options = std::make_shared<DeriveOptions>();
    CLI::App* command =
        app.add_subcommand("derive", "Affiche les entrées normalisées et les grandeurs dérivées");
    addCaseOptions(*command, options->source, true);
    command->add_flag("--json", options->json, "Un objet JSON (nombres en forme la plus courte)");
    return {command, "Usage : kinevar-cli derive [CAS.toml] [--set nom=valeur]... [--json]",
            [options] { return deriveCommand(options->source, options->json); }};
}

}  // namespace kinevar
