// kinevar-cli plot: charts of a saved run, of a sweep, or of runs or sweeps compared, drawn by
// kinevar-plot.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "caseio/run_case_file.h"
#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "cmdline/option_checks.h"
#include "cmdline/plot_forwarding.h"
#include "sweep/sweep_file_check.h"
#include "sweep/sweep_files.h"

namespace kinevar {
namespace {

struct PlotOptions {
    std::string base;
    std::string outputDir;  // empty: the folder of the base
    std::string format = "png";
    CaseSource source;                 // optional: gives the static force and the mesh model chart
    bool sweep = false;                // BASE names a sweep's files: its K_v chart
    std::vector<std::string> compare;  // runs or sweeps overlaid, after BASE when one is given
};

// kinevar-plot --compare on the bases; the charts and the table go to the first base's folder
// unless -o names another.
int compareCommand(const PlotOptions& options) {
    std::vector<std::string> bases = options.compare;
    if (!options.base.empty()) bases.insert(bases.begin(), options.base);
    if (options.sweep || !options.source.empty()) {
        std::fprintf(stderr,
                     "%s : erreur : « --compare » lit le cas de chaque base dans ses fichiers ; "
                     "« %s » n'y a pas de sens.\n",
                     kProgram, options.sweep ? "--sweep" : "--case » et « --set");
        return kExitBadInput;
    }
    std::string outputDir = options.outputDir;
    if (outputDir.empty()) {
        const auto folder = std::filesystem::path(bases.front()).parent_path();
        outputDir = folder.empty() ? "." : folder.string();
    }
    return forwardComparisonToPlotter(bases, outputDir, options.format);
}

int plotCommand(const PlotOptions& options) {
    if (!options.compare.empty()) return compareCommand(options);
    if (options.base.empty()) {
        // Not required by the parser, since --compare names its bases itself.
        std::fprintf(stderr, "%s : erreur : « base » est obligatoire.\n", kProgram);
        return kExitBadInput;
    }
    std::string outputDir = options.outputDir;
    if (outputDir.empty()) {
        const auto folder = std::filesystem::path(options.base).parent_path();
        outputDir = folder.empty() ? "." : folder.string();
    }
    if (options.sweep) {
        // A sweep's files hold its cases; nothing else is read.
        if (!options.source.empty()) {
            std::fprintf(stderr,
                         "%s : erreur : « --sweep » dessine un balayage de ses seuls fichiers ; "
                         "« --case » et « --set » n'y ont pas de sens.\n",
                         kProgram);
            return kExitBadInput;
        }
        // Refused here, so that a missing file is named before any chart program starts.
        for (const std::string& path : {sweepJsonPath(options.base), sweepCsvPath(options.base)})
            if (const std::string problem = unreadableSweepFile(path); !problem.empty()) {
                std::fprintf(stderr, "%s : erreur : %s\n", kProgram, problem.c_str());
                return kExitBadInput;
            }
        return forwardSweepToPlotter(options.base, outputDir, options.format);
    }
    CaseSource source = options.source;
    if (source.empty()) {
        // A run writes its case beside its files; without it the charts do what they can.
        std::error_code error;
        const std::string written = runCaseFileName(options.base);
        if (!std::filesystem::is_regular_file(written, error))
            return forwardToPlotter({options.base, outputDir, options.format, nullptr});
        source.caseFile = written;
        std::fprintf(stderr, "%s : note : cas du calcul lu dans « %s ».\n", kProgram,
                     written.c_str());
    }
    // The case is checked as for a run: a case that gives no meaningful model draws nothing.
    const CheckedCase checked = checkedCase(source);
    if (!checked.model) return checked.exitCode;
    return forwardToPlotter({options.base, outputDir, options.format, &checked.model->gearCase()});
}

}  // namespace

Subcommand addPlotCommand(CLI::App& app) {
    auto options = std::make_shared<PlotOptions>();
    CLI::App* command = app.add_subcommand(
        "plot", "Dessine les graphiques d'un calcul enregistré, ou d'un balayage avec --sweep");
    command->add_option("base", options->base, "Base des fichiers de résultats");
    command->add_flag("--sweep", options->sweep,
                      "BASE est un balayage : K_v(n) de BASE_sweep.csv et .json, BASE_kv.png");
    command
        ->add_option("--compare", options->compare,
                     "Calculs ou balayages superposés, une couleur chacun : "
                     "DOSSIER/comparaison_*.png, comparaison.txt et .csv")
        ->type_name("BASE...")
        ->expected(1, -1);
    command->add_option("-o,--output", options->outputDir,
                        "Dossier des graphiques (défaut : celui des résultats)");
    command->add_option("--format", options->format, "Format des graphiques")
        ->type_name("png|svg")
        ->check(oneOf({"png", "svg"}));
    command->add_option("--case", options->source.caseFile,
                        "Fichier de cas du calcul (force statique, modèle d'engrènement)");
    addCaseOptions(*command, options->source, false);
    return {command,
            "Usage : kinevar-cli plot BASE [-o DOSSIER] [--format png|svg] [--case CAS.toml] "
            "[--set nom=valeur]...\n"
            "        kinevar-cli plot --sweep BASE [-o DOSSIER] [--format png|svg]\n"
            "        kinevar-cli plot --compare BASE1 BASE2... [-o DOSSIER] [--format png|svg]",
            [options] { return plotCommand(*options); }};
}

}  // namespace kinevar
