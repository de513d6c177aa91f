// kinevar-plot: the charts of a saved run as image files, with no display needed.
//   kinevar-plot BASE [-o DIR] [--format png|svg] [--set key=value]...
// The settings give the case of the run (in the form's units, over the defaults); without them,
// what needs the case (static force, mesh model, kMax-based figures) is left out.
// Exit codes: 0 done, 2 bad input (a result file or a setting), 1 a file could not be written.
#include <CLI/CLI.hpp>

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <filesystem>

#include "cli/case_input.h"
#include "model/derive_parameters.h"
#include "plot/chart_files.h"
#include "report/atomic_file.h"
#include "report/result_reader.h"
#include "text/number_format.h"
#include "text/version.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;

struct Options {
    std::string base;
    std::string outputDir;
    std::string format = "png";
    std::vector<std::string> settings;
};

void error(const std::string& message) {
    std::fprintf(stderr, "kinevar-plot : erreur : %s\n", message.c_str());
}

// The case of the run from its settings, or nothing when none were given.
std::optional<kinevar::GearPairCase> caseFromSettings(const std::vector<std::string>& settings) {
    if (settings.empty()) return std::nullopt;
    kinevar::GearPairCase gearCase;
    for (const std::string& setting : settings) kinevar::applySetting(gearCase, setting);
    kinevar::deriveParameters(gearCase);
    return gearCase;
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

int plot(const Options& options, int argc, char** argv) {
    using namespace kinevar;
    std::optional<GearPairCase> gearCase;
    RunResults results;
    try {
        gearCase = caseFromSettings(options.settings);
        results = readResultFiles(options.base);
    } catch (const std::runtime_error& problem) {  // CaseInputError, ResultFileError
        error(problem.what());
        return kExitBadInput;
    }
    if (gearCase && (gearCase->z1 != results.pinionTeeth || gearCase->z2 != results.wheelTeeth)) {
        error("le cas donné (" + teethText(gearCase->z1, gearCase->z2) +
              ") n'est pas celui des fichiers (" +
              teethText(results.pinionTeeth, results.wheelTeeth) + ").");
        return kExitBadInput;
    }

    const std::filesystem::path base(options.base);
    std::string folder = options.outputDir;
    if (folder.empty()) folder = base.has_parent_path() ? base.parent_path().string() : ".";
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    if (created) {
        error("impossible de créer le dossier « " + folder + " » : " + created.message());
        return kExitFailure;
    }

    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication application(argc, argv);
    const RunPlot run = makeRunPlot(std::move(results), std::move(gearCase));
    try {
        const WrittenCharts written = writeRunCharts(
            run, QString::fromStdString(folder), QString::fromStdString(base.filename().string()),
            *imageFormatNamed(QString::fromStdString(options.format)));
        for (const RunChart& missing : written.missing)
            std::fprintf(stderr, "kinevar-plot : note : « %s » non dessiné. %s\n",
                         missing.title.toUtf8().constData(),
                         missing.missingReason.toUtf8().constData());
        std::puts("Graphiques écrits :");
        for (const QString& path : written.paths) std::printf("  %s\n", path.toUtf8().constData());
    } catch (const FileWriteError& failure) {
        error(failure.what());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"kinevar-plot : graphiques d'un calcul enregistré (" +
                 std::string(kinevar::kProductName) + ")"};
    app.add_option("base", options.base, "Base des fichiers de résultats (BASE_dep.txt ...)")
        ->required();
    app.add_option("-o,--output", options.outputDir,
                   "Dossier des graphiques (défaut : celui des résultats)");
    app.add_option("--format", options.format, "Format des graphiques")
        ->check(CLI::IsMember({"png", "svg"}));
    app.add_option("--set", options.settings,
                   "Entrée du cas du calcul : nom=valeur, unités du formulaire (répétable)")
        ->take_all()
        ->allow_extra_args(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& parseError) {
        return app.exit(parseError) == 0 ? kExitOk : kExitBadInput;
    }

    // Charts are drawn without a display unless one is there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;  // the arguments are ours, not Qt's
    return plot(options, qtArgc, argv);
}
