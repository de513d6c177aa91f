#include "plot/compare_program.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

#include "files/atomic_file.h"
#include "plot/chart_export.h"
#include "plot/comparison_charts.h"
#include "plot/plot_program.h"
#include "plot/sweep_chart_bounds.h"
#include "report/result_reader.h"

namespace kinevar {

using namespace plot_program;

namespace {

void writeText(const std::string& path, const std::string& text) {
    writeWholeFile(
        path, [&text](std::ostream& out) { out.write(text.data(), std::streamsize(text.size())); });
}

}  // namespace

int drawComparison(const std::vector<std::string>& bases, const std::string& outputDir,
                   const std::string& format, int& argc, char** argv) {
    ComparedBases compared;
    try {
        compared = loadComparedBases(bases);
    } catch (const CompareError& problem) {
        reportError("« --compare » : " + std::string(problem.what()));
        return kExitBadInput;
    } catch (const ResultMemoryError& problem) {
        reportError(problem.what());
        return kExitFailure;
    }
    if (compared.kind == ComparedKind::Sweeps) {
        std::size_t dropped = 0;
        if (const std::string problem = boundForDrawing(compared.sweeps, dropped);
            !problem.empty()) {
            reportError("« --compare » : " + problem);
            return kExitBadInput;
        }
    }
    const std::filesystem::path folder = outputFolder(bases.front(), outputDir);
    if (!createFolder(folder)) return kExitFailure;

    QApplication application(argc, argv);
    const auto imageFormat = imageFormatNamed(QString::fromStdString(format));
    const QDir dir(QString::fromStdString(folder.string()));
    QStringList written;
    try {
        std::vector<std::unique_ptr<ChartPage>> pages;
        for (ChartPage* page : makeComparisonPages(compared)) pages.emplace_back(page);
        for (const auto& page : pages) {
            page->resize(kExportWidth, page->exportHeight());
            // Laid out as on screen, without appearing on one: charts size their parts on showing.
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->show();
            const QString path =
                dir.filePath(QStringLiteral("%1_%2.%3")
                                 .arg(QLatin1String(kComparisonName), page->fileSuffix(),
                                      imageSuffix(*imageFormat)));
            exportWidget(*page, path, *imageFormat);
            written << path;
        }
        for (const auto& [suffix, text] : {std::pair{".txt", comparisonText(compared.comparison)},
                                           std::pair{".csv", comparisonCsv(compared.comparison)}}) {
            const QString path =
                dir.filePath(QLatin1String(kComparisonName) + QLatin1String(suffix));
            writeText(path.toStdString(), text);
            written << path;
        }
    } catch (const FileWriteError& failure) {
        reportError(failure.what());
        return kExitFailure;
    }
    std::fputs(comparisonText(compared.comparison).c_str(), stdout);
    std::puts("\nFichiers écrits :");
    for (const QString& path : written) std::printf("  %s\n", path.toUtf8().constData());
    return kExitOk;
}

}  // namespace kinevar
