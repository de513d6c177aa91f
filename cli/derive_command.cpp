// kinevar-cli derive: the normalised inputs and every derived quantity of a case.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/case_loading.h"
#include "cli/commands.h"
#include "model/case_fields.h"
#include "model/derive_parameters.h"
#include "model/derived_fields.h"
#include "model/input_changes.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

std::string inputText(const GearPairCase& gc, const InputField& field) {
    return field.type == FieldType::Integer ? std::to_string(gc.*(field.integer))
                                            : shortestText(gc.*(field.real));
}

std::string jsonNumber(double value) {
    return std::isfinite(value) ? shortestText(value) : "null";
}

void printJson(const GearPairCase& gc) {
    std::string out = "{";
    const auto add = [&out](std::string_view key, const std::string& value) {
        if (out.size() > 1) out += ",";
        out += "\"" + std::string(key) + "\":" + value;
    };
    for (const InputField& field : inputFields())
        add(field.key,
            field.type == FieldType::Integer ? inputText(gc, field) : jsonNumber(gc.*(field.real)));
    for (const DerivedField& field : derivedFields())
        add(field.name, jsonNumber(gc.*(field.member)));
    const auto stepCount = stepCountFor(gc.turnCount, gc.omega, gc.timeStep);
    add("stepCount", stepCount ? std::to_string(*stepCount) : "null");
    std::puts((out + "}").c_str());
}

void printText(const GearPairCase& gc) {
    std::puts("Entrées normalisées");
    for (const InputField& field : inputFields())
        std::printf("  %-24s = %-22s %s, %s\n", std::string(field.key).c_str(),
                    inputText(gc, field).c_str(), std::string(field.group).c_str(),
                    std::string(field.label).c_str());
    std::puts("\nGrandeurs dérivées");
    for (const DerivedField& field : derivedFields()) {
        const std::string value = shortestText(gc.*(field.member)) +
                                  (field.unit.empty() ? "" : " " + std::string(field.unit));
        std::printf("  %-24s = %-28s %s\n", std::string(field.name).c_str(), value.c_str(),
                    std::string(field.meaning).c_str());
    }
    const auto stepCount = stepCountFor(gc.turnCount, gc.omega, gc.timeStep);
    std::printf("  %-24s = %-28s %s\n", "stepCount",
                stepCount ? std::to_string(*stepCount).c_str() : "(incalculable)",
                "colonnes d'historique (2 + nombre de pas)");
}

int deriveCommand(const CaseSource& source, bool json) {
    auto loaded = loadCase(source);
    if (!loaded) return kExitBadInput;
    GearPairCase gearCase = *loaded;
    deriveParameters(gearCase);
    if (json)
        printJson(gearCase);
    else
        printText(gearCase);
    std::fflush(stdout);
    for (const InputChange& change : inputChanges(*loaded, gearCase))
        std::fprintf(stderr, "kinevar-cli : note : %s\n", change.message.c_str());
    return reportValidation(gearCase) ? kExitOk : kExitBadInput;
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
    return {command, [options] { return deriveCommand(options->source, options->json); }};
}

}  // namespace kinevar
