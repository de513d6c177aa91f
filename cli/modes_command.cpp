// kinevar-cli modes: the natural modes of the case and their crossings with the mesh orders.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "cli/case_loading.h"
#include "cli/commands.h"
#include "modal/modal_analysis.h"
#include "model/derive_parameters.h"
#include "report/modal_report.h"

namespace kinevar {
namespace {

struct ModesOptions {
    CaseSource source;
    bool json = false;
};

int modesCommand(const ModesOptions& options) {
    auto loaded = loadCase(options.source);
    if (!loaded) return kExitBadInput;
    GearPairCase gearCase = *loaded;
    deriveParameters(gearCase);
    if (!reportValidation(gearCase)) return kExitBadInput;

    const ModalAnalysis analysis = analyseModes(gearCase);
    if (!analysis.solved()) {
        std::fputs(
            "kinevar-cli : erreur : les valeurs propres du modèle n'ont pas pu être "
            "calculées.\n",
            stderr);
        return kExitFailure;
    }
    if (options.json)
        std::puts(modalReportJson(analysis, gearCase).c_str());
    else
        std::fputs(modalReportText(analysis, gearCase).c_str(), stdout);
    return kExitOk;
}

}  // namespace

Subcommand addModesCommand(CLI::App& app) {
    auto options = std::make_shared<ModesOptions>();
    CLI::App* command = app.add_subcommand(
        "modes", "Modes propres du cas, croisements avec les ordres d'engrènement");
    addCaseOptions(*command, options->source, true);
    command->add_flag("--json", options->json, "Un objet JSON (nombres en forme la plus courte)");
    return {command, [options] { return modesCommand(*options); }};
}

}  // namespace kinevar
