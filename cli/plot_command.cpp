// kinevar-cli plot: charts of a saved run, drawn by kinevar-plot.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

#include "cli/case_loading.h"
#include "cli/commands.h"
#include "cli/plot_forwarding.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

struct PlotOptions {
    std::string base;
    std::string outputDir;  // empty: the folder of the base
    std::string format = "png";
    CaseSource source;  // optional: gives the static force and the mesh model chart
};

int plotCommand(const PlotOptions& options) {
    std::string outputDir = options.outputDir;
    if (outputDir.empty()) {
        const auto folder = std::filesystem::path(options.base).parent_path();
        outputDir = folder.empty() ? "." : folder.string();
    }
    const bool withCase = !options.source.caseFile.empty() || !options.source.settings.empty();
    if (!withCase) return forwardToPlotter(options.base, outputDir, options.format, nullptr);
    auto loaded = loadCase(options.source);
    if (!loaded) return kExitBadInput;
    deriveParameters(*loaded);
    return forwardToPlotter(options.base, outputDir, options.format, &*loaded);
}

}  // namespace

Subcommand addPlotCommand(CLI::App& app) {
    auto options = std::make_shared<PlotOptions>();
    CLI::App* command = app.add_subcommand("plot", "Dessine les graphiques d'un calcul enregistré");
    command->add_option("base", options->base, "Base des fichiers de résultats")->required();
    command->add_option("-o,--output", options->outputDir,
                        "Dossier des graphiques (défaut : celui des résultats)");
    command->add_option("--format", options->format, "Format des graphiques")
        ->check(CLI::IsMember({"png", "svg"}));
    command
        ->add_option("--case", options->source.caseFile,
                     "Fichier de cas du calcul (force statique, modèle d'engrènement)")
        ->check(CLI::ExistingFile);
    addCaseOptions(*command, options->source, false);
    return {command, [options] { return plotCommand(*options); }};
}

}  // namespace kinevar
