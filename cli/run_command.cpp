// kinevar-cli run: the whole pipeline, from the case to the four result files (and the charts).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "api/kinevar_run.h"
#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "cmdline/option_checks.h"
#include "cmdline/plot_forwarding.h"

namespace kinevar {
namespace {

struct RunOptions {
    CaseSource source;
    std::string base = "kinevar";
    bool plot = false;
    std::string plotFormat = "png";
    bool fast = false;
};

int runCommand(const RunOptions& options) {
    const CheckedCase checked = checkedCase(options.source);
    if (!checked.model) return checked.exitCode;
    const DerivedModel& model = *checked.model;
    const StepMethod method = options.fast ? StepMethod::Fast : StepMethod::Dense;
    if (const std::string refusal = fastStepRefusal(model, method); !refusal.empty()) {
        std::fprintf(stderr, "%s : erreur : %s Aucun fichier n'a été écrit.\n", kProgram,
                     refusal.c_str());
        return kExitBadInput;
    }
    const RunFiles files{options.base, options.plot};
    RunFolders folders;
    if (const int code = folders.create(files); code != kExitOk) return code;
    const ComputedRun run = runWithFiles(model, method, files);
    if (!run.histories) return run.exitCode;
    folders.keep();
    if (!options.plot) return kExitOk;

    // The figures are written from the run in memory; kinevar-plot draws the charts only, from
    // the same histories.
    const auto folder = std::filesystem::path(options.base).parent_path();
    return forwardToPlotter({options.base, folder.empty() ? "." : folder.string(),
                             options.plotFormat, &model.gearCase(), false, &*run.histories});
}

}  // namespace

Subcommand addRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* command = app.add_subcommand(
        "run", "Calcule un cas et écrit BASE_dep.txt, _vit.txt, _acc.txt et _sommaire.txt");
    addCaseOptions(*command, options->source, true);
    command
        ->add_option("-o,--output", options->base, "Base des noms de fichiers (défaut : kinevar)")
        ->check(fileBaseName());
    command->add_flag("--plot", options->plot,
                      "Dessine aussi les graphiques à côté des fichiers, avec BASE_chiffres.txt");
    command->add_flag(
        "--fast", options->fast,
        "Pas rapide (modèle périodique seulement) : même schéma, au millionième près");
    command->add_option("--format", options->plotFormat, "Format des graphiques")
        ->type_name("png|svg")
        ->check(oneOf({"png", "svg"}));
    return {command,
            "Usage : kinevar-cli run [CAS.toml] [-o BASE] [--set nom=valeur]... [--fast] [--plot] "
            "[--format png|svg]",
            [options] { return runCommand(*options); }};
}

}  // namespace kinevar
