#include "plot/chart_page.h"

#include <QChartView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kinevar {

ChartPage::ChartPage(QString fileSuffix, QString title, const std::vector<CurveChart*>& charts,
                     QWidget* parent)
    : QWidget(parent), fileSuffix_(std::move(fileSuffix)), title_(std::move(title)) {
    setWindowTitle(title_);  // the title of an exported SVG
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (CurveChart* chart : charts) {
        auto* view = new ChartView(chart, this);
        layout->addWidget(view);
        views_.push_back(view);
        connect(view, &ChartView::resetRequested, this, &ChartPage::resetZoom);
    }
    // Stacked charts of the same quantity show the same stretch of x, straight above one another.
    for (ChartView* from : views_) {
        for (ChartView* to : views_)
            if (from != to && from->curveChart()->xTitle() == to->curveChart()->xTitle())
                connect(from->curveChart(), &CurveChart::xRangeChanged, to->curveChart(),
                        &CurveChart::setXRange);
        if (views_.size() > 1)
            connect(from->curveChart(), &QChart::plotAreaChanged, this, &ChartPage::alignPlotAreas);
    }
    leftNeeds_.assign(views_.size(), -1.0);
    whiteBackground();
}

ChartPage::ChartPage(QString fileSuffix, QString title, QChart* chart, int exportHeight,
                     QWidget* parent)
    : QWidget(parent),
      fileSuffix_(std::move(fileSuffix)),
      title_(std::move(title)),
      fixedChart_(chart),
      fixedExportHeight_(exportHeight) {
    setWindowTitle(title_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QChartView(chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view);
    whiteBackground();
}

void ChartPage::whiteBackground() {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

ChartPage::~ChartPage() {
    // The charts go with the views, after this page's own members: they must no longer call it.
    for (ChartView* view : views_) disconnect(view->chart(), nullptr, this, nullptr);
}

int ChartPage::exportHeight() const {
    if (fixedChart_) return fixedExportHeight_;
    // 600 for one chart, 880 for two: each further chart takes 280 more.
    return 320 + 280 * int(std::max<std::size_t>(views_.size(), 1));
}

void ChartPage::alignPlotAreas() {
    // What each chart needs left of its plot area (axis title and labels), measured when its
    // own layout is done, then the padding that brings every plot area to the widest need.
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const QChart* chart = views_[i]->chart();
        if (sender() == chart && chart->plotArea().width() > 0)
            leftNeeds_[i] = chart->plotArea().left() - chart->margins().left();
    }
    if (std::find(leftNeeds_.begin(), leftNeeds_.end(), -1.0) != leftNeeds_.end()) return;
    const qreal widest = *std::max_element(leftNeeds_.begin(), leftNeeds_.end());
    for (std::size_t i = 0; i < views_.size(); ++i) {
        QChart* chart = views_[i]->chart();
        QMargins margins = chart->margins();
        margins.setLeft(kChartMargin + int(std::lround(widest - leftNeeds_[i])));
        if (margins != chart->margins()) chart->setMargins(margins);
    }
}

void ChartPage::resetZoom() {
    for (ChartView* view : views_) view->curveChart()->resetZoom();
}

}  // namespace kinevar
