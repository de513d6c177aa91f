// kinevar-cli derive: the normalised inputs and every derived quantity of a case.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "api/kinevar_case.h"
#include "caseio/case_check.h"
#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "model/derived_fields.h"
#include "sim/step_count.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

void printJson(const DerivedModel& model) {
    std::puts(derivedJson(model).c_str());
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
