#include "plot/results_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plot/campbell_page.h"
#include "plot/chart_page.h"
#include "plot/export_dialog.h"
#include "plot/figures_panel.h"
#include "plot/run_charts.h"
#include "text/version.h"

namespace kinevar {
namespace {

QWidget* missingTab(const QString& reason) {
    auto* label = new QLabel(reason);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(40);
    label->setStyleSheet(QStringLiteral("color: #555;"));
    return label;
}

}  // namespace

ResultsWindow::ResultsWindow(QWidget* parent)
    : QWidget(parent),
      tabs_(new QTabWidget),
      panel_(new FiguresPanel),
      panelArea_(new QScrollArea) {
    setWindowTitle(QString::fromUtf8(kProductName) + QStringLiteral(" : résultats"));
    panelArea_->setWidget(panel_);
    panelArea_->setWidgetResizable(true);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs_);
    splitter->addWidget(panelArea_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(1480, 860);
}

void ResultsWindow::showRun(RunResults results, std::optional<DerivedModel> model,
                            const QString& runName) {
    runName_ = runName.isEmpty() ? QStringLiteral("kinevar") : runName;
    setWindowTitle(runName.isEmpty()
                       ? QString::fromUtf8(kProductName) + QStringLiteral(" : résultats")
                       : QString::fromUtf8(kProductName) +
                             QStringLiteral(" : résultats de %1").arg(runName));
    while (tabs_->count() > 0) {
        QWidget* old = tabs_->widget(0);
        tabs_->removeTab(0);
        delete old;
    }
    const RunPlot run = makeRunPlot(std::move(results), std::move(model));
    std::vector<RunChart> charts = makeRunCharts(run);
    charts.push_back(campbellRunChart(run));
    for (const RunChart& chart : charts) {
        if (!chart.page) {
            tabs_->addTab(missingTab(chart.missingReason), chart.title);
            continue;
        }
        ChartPage* page = chart.page;
        const bool zooms = !page->views().empty();
        auto* tab = new QWidget;
        auto* bar = new QHBoxLayout;
        if (zooms) {
            auto* reset = new QPushButton(QStringLiteral("Vue entière"));
            connect(reset, &QPushButton::clicked, page, &ChartPage::resetZoom);
            bar->addWidget(reset);
        }
        auto* save = new QPushButton(QStringLiteral("Exporter…"));
        connect(save, &QPushButton::clicked, this, [this, page] { askAndExport(page); });
        bar->addWidget(save);
        bar->addSpacing(8);
        auto* hint = new QLabel(
            zooms ? QStringLiteral("Glisser sur le graphique pour agrandir une période ; clic "
                                   "droit ou double-clic : vue entière.")
                  : QString());
        hint->setStyleSheet(QStringLiteral("color: #555;"));
        hint->setWordWrap(true);  // on one line it would set the width of the whole window
        bar->addWidget(hint, 1);
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(2, 4, 2, 2);
        layout->addLayout(bar);
        layout->addWidget(page, 1);
        tabs_->addTab(tab, chart.title);
    }
    panel_->showRun(run);
    // The panel is as wide as its figures, the charts take the rest.
    panelArea_->setMinimumWidth(panel_->sizeHint().width() +
                                panelArea_->verticalScrollBar()->sizeHint().width() +
                                2 * panelArea_->frameWidth());
}

ChartPage* ResultsWindow::chartPage(int tab) const {
    QWidget* widget = tabs_->widget(tab);
    return widget ? widget->findChild<ChartPage*>() : nullptr;
}

void ResultsWindow::exportChart(int tab, const QString& path, ImageFormat format) const {
    if (ChartPage* page = chartPage(tab)) exportWidget(*page, path, format);
}

void ResultsWindow::askAndExport(ChartPage* page) {
    askAndExportChart(
        this, page->title(), QStringLiteral("%1_%2.png").arg(runName_, page->fileSuffix()),
        [page](const QString& path, ImageFormat format) { exportWidget(*page, path, format); });
}

}  // namespace kinevar
