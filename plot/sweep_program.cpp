#include "plot/sweep_program.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "files/atomic_file.h"
#include "plot/kv_chart_file.h"
#include "plot/plot_program.h"
#include "plot/sweep_chart_bounds.h"
#include "sweep/sweep_file_check.h"

namespace kinevar {

using namespace plot_program;

int drawSweepChart(const std::string& base, const std::string& outputDir, const std::string& format,
                   int& argc, char** argv) {
    for (const char* suffix : {"_sweep.json", "_sweep.csv"})
        if (const std::string problem = unreadableSweepFile(base + suffix); !problem.empty()) {
            reportError(problem);
            return kExitBadInput;
        }
    KvChartData data;
    try {
        data = readKvChartData(QString::fromStdString(base));
    } catch (const SweepFileError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    }
    std::size_t dropped = 0;
    if (const std::string problem = boundForDrawing(data, dropped); !problem.empty()) {
        reportError("« " + base + "_sweep.csv » et « .json » : " + problem);
        return kExitBadInput;
    }
    if (dropped > 0)
        std::fprintf(stderr,
                     "%s : note : %zu croisements mode / ordre non dessinés (au plus %zu).\n",
                     kProgram, dropped, kMostDrawnCrossings);
    const std::filesystem::path basePath(base);
    const std::filesystem::path folder = outputFolder(base, outputDir);
    if (!createFolder(folder)) return kExitFailure;
    QApplication application(argc, argv);
    const auto imageFormat = imageFormatNamed(QString::fromStdString(format));
    const std::string name = basePath.filename().string() + "_kv.";
    const QString path =
        QString::fromStdString((folder / name).string()) + imageSuffix(*imageFormat);
    try {
        writeKvChart(data, path, *imageFormat);
    } catch (const FileWriteError& failure) {
        reportError(failure.what());
        return kExitFailure;
    }
    std::printf("Graphique écrit :\n  %s\n", path.toUtf8().constData());
    return kExitOk;
}

}  // namespace kinevar
