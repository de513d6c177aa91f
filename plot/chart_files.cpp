#include "plot/chart_files.h"

#include <QDir>
#include <memory>

#include "files/atomic_file.h"
#include "report/figure_table.h"

namespace kinevar {
namespace {

void writeFigures(const RunPlot& run, const std::string& path) {
    const std::string text =
        figureTableText(figureTable(*run.results, run.figures, run.model.has_value()));
    writeWholeFile(
        path, [&text](std::ostream& out) { out.write(text.data(), std::streamsize(text.size())); });
}

}  // namespace

WrittenCharts writeRunCharts(const RunPlot& run, const QString& folder, const QString& name,
                             ImageFormat format, bool withFigures) {
    const QDir dir(folder);
    WrittenCharts written;
    std::vector<std::unique_ptr<ChartPage>> pages;  // all owned before the first export can throw
    std::vector<RunChart> charts = makeRunCharts(run);
    for (RunChart& chart : charts) pages.emplace_back(chart.page);
    for (RunChart& chart : charts) {
        if (!chart.page) {
            written.missing.push_back(chart);
            continue;
        }
        ChartPage& page = *chart.page;
        page.resize(kExportWidth, page.exportHeight());
        // Laid out as on screen, without appearing on one: charts size their parts on showing.
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
        const QString path = dir.filePath(
            QStringLiteral("%1_%2.%3").arg(name, chart.fileSuffix, imageSuffix(format)));
        exportWidget(page, path, format);
        written.paths.append(path);
    }
    if (!withFigures) return written;
    const QString figures = dir.filePath(name + QStringLiteral("_chiffres.txt"));
    writeFigures(run, figures.toStdString());
    written.paths.append(figures);
    return written;
}

}  // namespace kinevar
