#include "plot/sweep_program.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "plot/kv_chart_file.h"
#include "plot/plot_program.h"
#include "report/atomic_file.h"

namespace kinevar {

using namespace plot_program;

int drawSweepChart(const std::string& base, const std::string& outputDir, const std::string& format,
                   int& argc, char** argv) {
    KvChartData data;
    try {
        data = readKvChartData(QString::fromStdString(base));
    } catch (const SweepFileError& problem) {
        reportError(problem.what());
        return kExitBadInput;
    }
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
