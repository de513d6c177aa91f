// kinevar-cli run: derive, check, integrate and write the four result files.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "cli/case_loading.h"
#include "cli/commands.h"
#include "cli/plot_forwarding.h"
#include "cli/progress_bar.h"
#include "model/derive_parameters.h"
#include "model/input_changes.h"
#include "report/atomic_file.h"
#include "report/result_files.h"
#include "report/summary_report.h"
#include "sim/simulation_run.h"
#include "sim/solver_messages.h"
#include "text/text_encoding.h"

namespace kinevar {
namespace {

bool createParentFolders(const std::string& base) {
    const auto parent = std::filesystem::path(base).parent_path();
    if (parent.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (!error) return true;
    std::fprintf(stderr, "kinevar-cli : erreur : impossible de créer le dossier « %s » : %s\n",
                 parent.c_str(), error.message().c_str());
    return false;
}

void printSummary(const GearPairCase& gearCase, const std::string& base) {
    std::ostringstream report;
    writeSummaryReport(report, gearCase);
    std::fputs(windows1252ToUtf8(report.str()).c_str(), stdout);
    std::puts("Fichiers écrits :");
    for (const std::string& name : resultFileNames(base)) std::printf("  %s\n", name.c_str());
}

struct RunOptions {
    CaseSource source;
    std::string base = "kinevar";
    bool plot = false;
    std::string plotFormat = "png";
};

int runCommand(const RunOptions& options) {
    auto loaded = loadCase(options.source);
    if (!loaded) return kExitBadInput;
    GearPairCase gearCase = *loaded;
    deriveParameters(gearCase);
    for (const InputChange& change : inputChanges(*loaded, gearCase))
        std::fprintf(stderr, "kinevar-cli : note : %s\n", change.message.c_str());
    if (!reportValidation(gearCase)) return kExitBadInput;
    if (!createParentFolders(options.base)) return kExitFailure;

    FileResultSink sink(gearCase, options.base);
    SolverReport report;
    int result;
    try {
        ProgressBar bar;
        result = runSimulation(
            gearCase, sink, [&bar](int done, int total) { return bar.update(done, total); },
            &report);
    } catch (const FileWriteError& error) {
        std::fprintf(stderr, "kinevar-cli : erreur : %s. %s\n", error.what(),
                     error.diskState().c_str());
        return kExitFailure;
    }
    if (result != 1) {
        std::fprintf(stderr, "kinevar-cli : erreur : %s\n", solverFailureMessage(report).c_str());
        return kExitFailure;
    }
    if (const std::string warning = backFlankWarning(report, gearCase); !warning.empty())
        std::fprintf(stderr, "kinevar-cli : attention : %s\n", warning.c_str());
    printSummary(gearCase, options.base);

    if (!options.plot) return kExitOk;
    const auto folder = std::filesystem::path(options.base).parent_path();
    return forwardToPlotter(options.base, folder.empty() ? "." : folder.string(),
                            options.plotFormat, &gearCase);
}

}  // namespace

Subcommand addRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    CLI::App* command = app.add_subcommand(
        "run", "Calcule un cas et écrit BASE_dep.txt, _vit.txt, _acc.txt et _sommaire.txt");
    addCaseOptions(*command, options->source, true);
    command->add_option("-o,--output", options->base,
                        "Base des noms de fichiers (défaut : kinevar)");
    command->add_flag("--plot", options->plot, "Dessine aussi les graphiques à côté des fichiers");
    command->add_option("--format", options->plotFormat, "Format des graphiques")
        ->check(CLI::IsMember({"png", "svg"}));
    return {command, [options] { return runCommand(*options); }};
}

}  // namespace kinevar
