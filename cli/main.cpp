// kinevar-cli: run a gear-pair case from the command line, print its defaults or its derived
// quantities, and draw the charts of a saved run.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/case_input.h"
#include "cli/commands.h"
#include "model/gear_pair_case.h"

namespace {

void addCaseOptions(CLI::App& command, kinevar::CaseSource& source, bool positional) {
    if (positional)
        command.add_option("case", source.caseFile, "Fichier de cas TOML (défauts sinon)")
            ->check(CLI::ExistingFile);
    command
        .add_option("--set", source.settings,
                    "Remplace une entrée : nom=valeur, unités du formulaire (répétable)")
        ->take_all()
        ->allow_extra_args(false);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kinevar;
    CLI::App app{"Kinevar 1.0 : dynamique d'une paire d'engrenages droits sur arbres flexibles"};
    app.require_subcommand(1);

    RunOptions run;
    auto* runCommandLine = app.add_subcommand(
        "run", "Calcule un cas et écrit BASE_dep.txt, _vit.txt, _acc.txt et _sommaire.txt");
    addCaseOptions(*runCommandLine, run.source, true);
    runCommandLine->add_option("-o,--output", run.base,
                               "Base des noms de fichiers (défaut : kinevar)");
    runCommandLine->add_flag("--plot", run.plot,
                             "Dessine aussi les graphiques à côté des fichiers");
    runCommandLine->add_option("--format", run.plotFormat, "Format des graphiques")
        ->check(CLI::IsMember({"png", "svg"}));

    app.add_subcommand("defaults", "Affiche le cas par défaut sous forme de fichier de cas TOML");

    CaseSource deriveSource;
    bool json = false;
    auto* deriveCommandLine =
        app.add_subcommand("derive", "Affiche les entrées normalisées et les grandeurs dérivées");
    addCaseOptions(*deriveCommandLine, deriveSource, true);
    deriveCommandLine->add_flag("--json", json, "Un objet JSON (nombres en forme la plus courte)");

    PlotOptions plot;
    auto* plotCommandLine =
        app.add_subcommand("plot", "Dessine les graphiques d'un calcul enregistré");
    plotCommandLine->add_option("base", plot.base, "Base des fichiers de résultats")->required();
    plotCommandLine->add_option("-o,--output", plot.outputDir,
                                "Dossier des graphiques (défaut : celui des résultats)");
    plotCommandLine->add_option("--format", plot.format, "Format des graphiques")
        ->check(CLI::IsMember({"png", "svg"}));
    plotCommandLine
        ->add_option("--case", plot.source.caseFile,
                     "Fichier de cas du calcul (force statique, modèle d'engrènement)")
        ->check(CLI::ExistingFile);
    addCaseOptions(*plotCommandLine, plot.source, false);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? kExitOk : kExitBadInput;
    }

    if (runCommandLine->parsed()) return runCommand(run);
    if (deriveCommandLine->parsed()) return deriveCommand(deriveSource, json);
    if (plotCommandLine->parsed()) return plotCommand(plot);
    return defaultsCommand();
}
