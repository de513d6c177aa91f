// kinevar-cli report: the calculation report of a case as BASE_rapport.pdf, composed by
// kinevar-plot (the PDF needs Qt), with a saved sweep and a saved run when given.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "caseio/case_check.h"
#include "caseio/case_input.h"
#include "cli/commands.h"
#include "cmdline/plot_forwarding.h"
#include "mesh/derived_model.h"

namespace kinevar {
namespace {

struct ReportOptions {
    CaseSource source;
    std::string sweepBase;
    std::string runBase;
    std::string base;
};

// The case is refused here as every command refuses it, before any program starts.
int reportCommand(const ReportOptions& options) {
    GearPairCase entered;
    try {
        entered = caseFromSource(options.source);
    } catch (const CaseInputError& error) {
        std::fprintf(stderr, "%s : erreur : %s\n", kProgram, error.what());
        return kExitBadInput;
    }
    if (!reportCaseProblems(kProgram, derive(entered).model, false)) return kExitBadInput;
    if (options.base.empty() || options.base.back() == '/' ||
        std::filesystem::is_directory(options.base)) {
        std::fprintf(stderr,
                     "%s : erreur : « -o %s » : la base du rapport nomme un fichier "
                     "(BASE_rapport.pdf), pas un dossier.\n",
                     kProgram, options.base.c_str());
        return kExitBadInput;
    }
    const std::string caseName =
        options.source.caseFile.empty()
            ? std::string()
            : std::filesystem::path(options.source.caseFile).filename().string();
    return forwardReportToPlotter(
        {options.base, caseName, options.sweepBase, options.runBase, &entered});
}

}  // namespace

Subcommand addReportCommand(CLI::App& app) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* command =
        app.add_subcommand("report", "Rapport de calcul du cas en PDF : BASE_rapport.pdf");
    addCaseOptions(*command, options->source, true);
    command->add_option("--sweep", options->sweepBase, "Balayage enregistré à inclure")
        ->type_name("BASE");
    command->add_option("--run", options->runBase, "Calcul enregistré à inclure")
        ->type_name("BASE");
    command->add_option("-o,--output", options->base, "Base du rapport : BASE_rapport.pdf")
        ->type_name("BASE")
        ->required();
    return {command,
            "Usage : kinevar-cli report [CAS.toml] [--set nom=valeur]... [--sweep BASE] "
            "[--run BASE] -o BASE",
            [options] { return reportCommand(*options); }};
}

}  // namespace kinevar
