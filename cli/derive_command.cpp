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

namespace kinevar {
namespace {

void printJson(const DerivedModel& model) {
    std::puts(derivedJson(model).c_str());
}

void printText(const DerivedModel& model) {
    std::fputs(derivedText(model).c_str(), stdout);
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
