// kinevar-cli modes: the natural modes of the case, their crossings with the mesh orders and,
// on request, the interference (Campbell) diagram drawn by kinevar-plot.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "api/kinevar_modes.h"
#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "cmdline/option_checks.h"
#include "cmdline/plot_forwarding.h"

namespace kinevar {
namespace {

struct ModesOptions {
    CaseSource source;
    bool json = false;
    bool plot = false;
    std::string base = "kinevar";
    std::string plotFormat = "png";
};

int modesCommand(const ModesOptions& options) {
    const CheckedCase checked = checkedCase(options.source);
    if (!checked.model) return checked.exitCode;
    const GearPairCase& gearCase = checked.model->gearCase();

    const ModalAnalysis analysis = analyseModes(*checked.model);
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

    if (!options.plot) return kExitOk;
    return forwardCampbellToPlotter(options.base, options.plotFormat, gearCase);
}

}  // namespace

Subcommand addModesCommand(CLI::App& app) {
    auto options = std::make_shared<ModesOptions>();
    CLI::App* command = app.add_subcommand(
        "modes", "Modes propres du cas, croisements avec les ordres d'engrènement");
    addCaseOptions(*command, options->source, true);
    command->add_flag("--json", options->json, "Un objet JSON (nombres en forme la plus courte)");
    command->add_flag("--plot", options->plot,
                      "Dessine aussi le diagramme de Campbell : BASE_campbell.png");
    command->add_option("-o,--output", options->base, "Base du nom du diagramme (défaut : kinevar)")
        ->check(fileBaseName());
    command->add_option("--format", options->plotFormat, "Format du diagramme")
        ->type_name("png|svg")
        ->check(oneOf({"png", "svg"}));
    return {command,
            "Usage : kinevar-cli modes [CAS.toml] [--set nom=valeur]... [--json] [--plot] "
            "[-o BASE] [--format png|svg]",
            [options] { return modesCommand(*options); }};
}

}  // namespace kinevar
