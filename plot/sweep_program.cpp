#include "plot/sweep_program.h"

#include <sys/stat.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "plot/kv_chart_file.h"
#include "plot/plot_program.h"
#include "plot/sweep_chart_bounds.h"
#include "files/atomic_file.h"

namespace kinevar {

using namespace plot_program;

namespace {

// A sweep's own files stay far below this: its rows are a few hundred bytes for at most
// kMostSweepPoints points, its summary some tens of kilobytes a curve.
constexpr long long kLargestSweepFile = 64LL << 20;

// Empty when `path` is a plain file of a size a sweep writes; otherwise why it is refused. A pipe
// would block the reader and a device (a link to /dev/zero) would fill the memory.
std::string unreadableSweepFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "impossible de lire « " + path + " » : " + std::strerror(errno) + ".";
    if (!S_ISREG(status.st_mode))
        return "« " + path + " » n'est pas un fichier ordinaire (dossier, tube, périphérique…).";
    if (status.st_size > kLargestSweepFile)
        return "« " + path + " » : " + std::to_string(status.st_size) +
               " octets, plus que n'en écrit un balayage (" + std::to_string(kLargestSweepFile) +
               ").";
    return {};
}

}  // namespace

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
