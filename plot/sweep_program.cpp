#include "plot/sweep_program.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "plot/kv_chart_file.h"
#include "report/atomic_file.h"

namespace kinevar {
namespace {

void error(const std::string& message) {
    std::fprintf(stderr, "kinevar-plot : erreur : %s\n", message.c_str());
}

}  // namespace

int drawSweepChart(const std::string& base, const std::string& outputDir, const std::string& format,
                   int& argc, char** argv) {
    KvChartData data;
    try {
        data = readKvChartData(QString::fromStdString(base));
    } catch (const SweepFileError& problem) {
        error(problem.what());
        return 2;
    }
    const std::filesystem::path basePath(base);
    std::filesystem::path folder = outputDir;
    if (folder.empty()) folder = basePath.has_parent_path() ? basePath.parent_path() : ".";
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    if (created) {
        error("impossible de créer le dossier « " + folder.string() + " » : " + created.message());
        return 1;
    }
    QApplication application(argc, argv);
    const auto imageFormat = imageFormatNamed(QString::fromStdString(format));
    const std::string name = basePath.filename().string() + "_kv.";
    const QString path =
        QString::fromStdString((folder / name).string()) + imageSuffix(*imageFormat);
    try {
        writeKvChart(data, path, *imageFormat);
    } catch (const FileWriteError& failure) {
        error(failure.what());
        return 1;
    }
    std::printf("Graphique écrit :\n  %s\n", path.toUtf8().constData());
    return 0;
}

}  // namespace kinevar
