// kinevar-cli iso: the dynamic factor of ISO 6336-1 method B for the case, with every
// intermediate value, beside which the simulated one is read.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>

#include "caseio/case_check.h"
#include "caseio/case_input.h"
#include "cli/commands.h"
#include "iso/iso_from_case.h"
#include "iso/iso_report.h"
#include "mesh/derived_model.h"
#include "text/json_text.h"

namespace kinevar {
namespace {

// The case as the simulation derives and checks it (refusals only: the run's warnings are not
// this command's), and its rating inputs checked for the standard's method.
int isoCommand(const CaseSource& source, bool json) {
    GearPairCase entered;
    try {
        entered = caseFromSource(source);
    } catch (const CaseInputError& error) {
        std::fprintf(stderr, "%s : erreur : %s\n", kProgram, error.what());
        return kExitBadInput;
    }
    const Derivation derivation = derive(entered);
    for (const InputChange& change : derivation.changes)
        std::fprintf(stderr, "%s : note : %s\n", kProgram, change.message.c_str());
    const DerivedModel& model = derivation.model;
    if (!reportCaseProblems(kProgram, model, false)) return kExitBadInput;
    const IsoInputs inputs = isoInputsOfCase(model.gearCase());
    const std::vector<IsoInputProblem> problems = isoCaseProblems(inputs);
    for (const IsoInputProblem& problem : problems)
        std::fprintf(stderr, "%s : erreur : méthode ISO 6336-1 impossible : %s\n", kProgram,
                     problem.message.c_str());
    if (!problems.empty()) return kExitBadInput;

    const IsoDynamicFactor result = computeIsoDynamicFactor(inputs);
    if (json) {
        JsonText text;
        text.beginObject();
        writeIsoJson(text, inputs, result);
        text.endObject();
        std::fputs(text.text().c_str(), stdout);
    } else {
        std::fputs(isoReportText(inputs, result).c_str(), stdout);
    }
    return kExitOk;
}

struct IsoOptions {
    CaseSource source;
    bool json = false;
};

}  // namespace

Subcommand addIsoCommand(CLI::App& app) {
    auto options = std::make_shared<IsoOptions>();
    CLI::App* command = app.add_subcommand(
        "iso", "Facteur dynamique K_v de l'ISO 6336-1 (méthode B) et ses valeurs intermédiaires");
    addCaseOptions(*command, options->source, true);
    command->add_flag("--json", options->json, "Un objet JSON (nombres en forme la plus courte)");
    return {command, "Usage : kinevar-cli iso [CAS.toml] [--set nom=valeur]... [--json]",
            [options] { return isoCommand(options->source, options->json); }};
}

}  // namespace kinevar
