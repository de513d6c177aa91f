// kinevar-plot: the charts of a saved run as image files, with no display needed.
//   kinevar-plot BASE [-o DIR] [--format png|svg] [--no-figures] [--histories FILE|-]
//                [--set key=value]...
//   kinevar-plot --campbell BASE [--format png|svg] [--set key=value]...  (BASE_campbell.png)
//   kinevar-plot --mesh BASE --torques P1,P2,... [--vary name=v1,v2,...] [--set key=value]...
//                (BASE_raideur.png, BASE_ete.png, BASE_partage.png [, BASE_carte_correction.png])
//   kinevar-plot --sweep BASE [-o DIR] [--format png|svg]  (BASE_kv.png from BASE_sweep.csv/.json)
//   kinevar-plot --compare BASE1 BASE2... [-o DIR] [--format png|svg]  (runs or sweeps overlaid:
//                DIR/comparaison_*.png, comparaison.txt and comparaison.csv)
// The settings give the case of the run (in the form's units, over the defaults); without them,
// what needs the case (static force, mesh model, kMax-based figures) is left out. The figures
// (BASE_chiffres.txt) come from the rounded files and say so; kinevar-cli run --plot writes them
// from the run in memory and asks for the charts alone (--no-figures), drawn from the run's own
// histories, which it hands over exactly on the standard input (--histories -) with the case.
// Exit codes: 0 done, 2 bad input (a result file or a setting), 1 a file could not be written
// or memory ran out.
#include <CLI/CLI.hpp>

#include <QApplication>
#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>

#include "caseio/case_check.h"
#include "caseio/case_input.h"
#include "caseio/case_source.h"
#include "cmdline/french_parser.h"
#include "cmdline/option_checks.h"
#include "cmdline/standard_output.h"
#include "files/atomic_file.h"
#include "plot/campbell_program.h"
#include "plot/chart_files.h"
#include "plot/compare_program.h"
#include "plot/mesh_program.h"
#include "plot/plot_program.h"
#include "plot/report_program.h"
#include "plot/sweep_program.h"
#include "report/history_transfer.h"
#include "report/result_reader.h"
#include "text/number_format.h"
#include "text/version.h"

namespace {

using namespace kinevar::plot_program;

struct Options {
    std::string base;
    std::string outputDir;
    std::string format = "png";
    bool noFigures = false;
    std::string histories;  // the run's exact histories: a file, or "-" for standard input
    std::vector<std::string> settings;
    bool campbell = false;
    bool mesh = false;
    std::vector<double> meshTorques;  // percent of the motor torque
    std::string meshVary;
    bool sweep = false;
    std::vector<std::string> compare;  // the bases after --compare
    bool report = false;
    std::string caseName, reportSweep, reportRun;  // what the report names and includes
};

// The derived model of the run from its settings, or nothing when none were given.
std::optional<kinevar::DerivedModel> modelFromSettings(const std::vector<std::string>& settings) {
    if (settings.empty()) return std::nullopt;
    return kinevar::derive(kinevar::caseFromSource({"", settings})).model;
}

// Two harmless Qt warnings would only alarm the user: no XDG_RUNTIME_DIR on a machine without a
// login session (nothing here needs that folder), and the offscreen platform's lack of size hints
// when a chart is laid out without a display. Everything else goes through.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")) ||
         message.startsWith(QLatin1String("This plugin does not support propagateSizeHints"))))
        return;
    defaultHandler(type, context, message);
}

std::string teethText(double pinion, double wheel) {
    return kinevar::shortestText(pinion) + " et " + kinevar::shortestText(wheel) + " dents";
}

// The histories handed over by kinevar-cli run --plot, read whole before anything is drawn.
kinevar::RunHistories readHistories(const std::string& source, const kinevar::GearPairCase& c) {
    if (source == "-") return kinevar::readHistoryStream(std::cin, c);
    std::ifstream file(source, std::ios::binary);
    if (!file)
        throw kinevar::HistoryTransferError("impossible de lire « " + source +
                                            " » : " + std::strerror(errno));
    return kinevar::readHistoryStream(file, c);
}

int plot(const Options& options, int argc, char** argv) {
    using namespace kinevar;
    std::optional<DerivedModel> model;
    RunResults results;
    try {
        model = modelFromSettings(options.settings);
        // Refusals only: the warnings were the run's to give.
        if (model && !reportCaseProblems(kProgram, *model, false)) return kExitBadInput;
        if (!options.histories.empty()) {
            if (!model) {
                reportError(
                    "« --histories » : les historiques d'un calcul se lisent avec son cas "
                    "(--set nom=valeur...).");
                return kExitBadInput;
            }
            results = resultsFromRun(*model, readHistories(options.histories, model->gearCase()));
        } else {
            results = readResultFiles(options.base);
        }
    } catch (const HistoryTransferError& problem) {
        reportError("« --histories » : " + std::string(problem.what()));
        return kExitBadInput;
    } catch (const ResultMemoryError& problem) {
        reportError(problem.what());
        return kExitFailure;
    } catch (const CaseInputError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    } catch (const ResultFileError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    }
    if (model && (model->gearCase().z1 != results.pinionTeeth ||
                  model->gearCase().z2 != results.wheelTeeth)) {
        reportError("le cas donné (" + teethText(model->gearCase().z1, model->gearCase().z2) +
                    ") n'est pas celui des fichiers (" +
                    teethText(results.pinionTeeth, results.wheelTeeth) + ").");
        return kExitBadInput;
    }

    const std::filesystem::path base(options.base);
    const std::string folder = outputFolder(options.base, options.outputDir).string();
    if (!createFolder(folder)) return kExitFailure;

    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication application(argc, argv);
    const RunPlot run = makeRunPlot(std::move(results), std::move(model));
    try {
        const WrittenCharts written = writeRunCharts(
            run, QString::fromStdString(folder), QString::fromStdString(base.filename().string()),
            *imageFormatNamed(QString::fromStdString(options.format)), !options.noFigures);
        for (const RunChart& missing : written.missing)
            std::fprintf(stderr, "kinevar-plot : note : « %s » non dessiné. %s\n",
                         missing.title.toUtf8().constData(),
                         missing.missingReason.toUtf8().constData());
        std::puts("Graphiques écrits :");
        for (const QString& path : written.paths) std::printf("  %s\n", path.toUtf8().constData());
    } catch (const FileWriteError& failure) {
        reportError(failure.what());
        return kExitFailure;
    }
    return kExitOk;
}

constexpr const char* kUsage =
    "Usage : kinevar-plot BASE [-o DOSSIER] [--format png|svg] [--no-figures] "
    "[--histories FICHIER|-] [--set nom=valeur]...\n"
    "        kinevar-plot --compare BASE1 BASE2... [-o DOSSIER] [--format png|svg]";

int parseAndPlot(int argc, char** argv) {
    Options options;
    CLI::App app{"kinevar-plot : graphiques d'un calcul enregistré (" +
                     std::string(kinevar::kProductName) + ")",
                 kProgram};
    kinevar::useFrenchHelp(app);
    // Required unless --compare names the bases; checked after parsing.
    app.add_option("base", options.base, "Base des fichiers de résultats (BASE_dep.txt ...)");
    app.add_option("-o,--output", options.outputDir,
                   "Dossier des graphiques (défaut : celui des résultats)");
    app.add_option("--format", options.format, "Format des graphiques")
        ->type_name("png|svg")
        ->check(kinevar::oneOf({"png", "svg"}));
    app.add_flag(
        "--no-figures", options.noFigures,
        "N'écrit pas BASE_chiffres.txt (kinevar-cli l'écrit d'après le calcul en mémoire)");
    app.add_option("--histories", options.histories,
                   "Historiques exacts du calcul (« - » : entrée standard), avec son cas ; "
                   "kinevar-cli run --plot les donne")
        ->type_name("FICHIER|-");
    app.add_option("--set", options.settings,
                   "Entrée du cas du calcul : nom=valeur, unités du formulaire (répétable)")
        ->take_all()
        ->allow_extra_args(false);
    app.add_flag("--campbell", options.campbell,
                 "Diagramme de Campbell du cas donné par --set : BASE_campbell.png");
    app.add_flag("--mesh", options.mesh,
                 "Engrènement quasi statique du cas donné par --set : BASE_raideur.png, "
                 "BASE_ete.png, BASE_partage.png");
    app.add_option("--torques", options.meshTorques, "Couples de --mesh en % du couple moteur")
        ->delimiter(',')
        ->type_name("P1,P2,...");
    app.add_option("--vary", options.meshVary, "Famille de --mesh : une courbe par valeur")
        ->type_name("NOM=V1,V2,...");
    app.add_flag("--sweep", options.sweep, "K_v(n) d'un balayage : BASE_kv.png");
    app.add_option("--compare", options.compare,
                   "Calculs ou balayages superposés : DOSSIER/comparaison_*.png, "
                   "comparaison.txt et .csv")
        ->type_name("BASE...")
        ->expected(1, -1);
    app.add_flag("--report", options.report,
                 "Rapport de calcul du cas donné par --set : BASE_rapport.pdf");
    app.add_option("--case-name", options.caseName, "Nom du fichier de cas, pour le rapport");
    app.add_option("--report-sweep", options.reportSweep, "Balayage enregistré inclus au rapport")
        ->type_name("BASE");
    app.add_option("--report-run", options.reportRun, "Calcul enregistré inclus au rapport")
        ->type_name("BASE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& parseError) {
        return kinevar::reportParseError(parseError, kProgram, kUsage);
    }
    if (options.base.empty() && options.compare.empty())
        return kinevar::reportParseError(CLI::RequiredError("base"), kProgram, kUsage);
    if (!options.compare.empty()) {
        // A base before --compare is the first one compared.
        if (!options.base.empty()) options.compare.insert(options.compare.begin(), options.base);
        for (const auto& [given, name] :
             {std::pair{options.sweep, "--sweep"}, std::pair{options.campbell, "--campbell"},
              std::pair{options.mesh, "--mesh"}, std::pair{options.noFigures, "--no-figures"},
              std::pair{!options.histories.empty(), "--histories"},
              std::pair{!options.settings.empty(), "--set"}})
            if (given) {
                reportError(std::string("« --compare » ne se combine pas avec « ") + name +
                            " » : chaque base donne son cas et sa nature.");
                return kExitBadInput;
            }
    }

    // Charts are drawn without a display unless one is there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;  // the arguments are ours, not Qt's
    if (options.mesh) {
        defaultHandler = qInstallMessageHandler(quietHandler);
        return kinevar::drawMeshCharts(
            {options.base, options.meshTorques, options.meshVary, options.settings}, qtArgc, argv);
    }
    if (options.campbell) {
        defaultHandler = qInstallMessageHandler(quietHandler);
        return kinevar::drawCampbellDiagram(options.base, options.format, options.settings, qtArgc,
                                            argv);
    }
    if (!options.compare.empty()) {
        defaultHandler = qInstallMessageHandler(quietHandler);
        return kinevar::drawComparison(options.compare, options.outputDir, options.format, qtArgc,
                                       argv);
    }
    if (options.report) {
        defaultHandler = qInstallMessageHandler(quietHandler);
        return kinevar::writeReportProgram({options.base, options.settings, options.caseName,
                                            options.reportSweep, options.reportRun},
                                           qtArgc, argv);
    }
    if (options.sweep) {
        defaultHandler = qInstallMessageHandler(quietHandler);
        return kinevar::drawSweepChart(options.base, options.outputDir, options.format, qtArgc,
                                       argv);
    }
    return plot(options, qtArgc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return kinevar::finishStandardOutput(kProgram, parseAndPlot(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr,
                     "%s : erreur : mémoire insuffisante : la machine n'a pas la mémoire que "
                     "demandent ces graphiques.\n",
                     kProgram);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s : erreur interne : %s\n", kProgram, failure.what());
    }
    return kExitFailure;
}
