#include "plot/chart_page.h"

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
    // Stacked charts show the same stretch of x, straight above one another.
    for (ChartView* from : views_) {
        for (ChartView* to : views_)
            if (from != to)
                connect(from->curveChart(), &CurveChart::xRangeChanged, to->curveChart(),
                        &CurveChart::setXRange);
        if (views_.size() > 1)
            connect(from->curveChart(), &QChart::plotAreaChanged, this, &ChartPage::alignPlotAreas);
    }
    leftNeeds_.assign(views_.size(), -1.0);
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
    return views_.size() > 1 ? 880 : 600;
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
