#include "kv_chart_view.h"

#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <cmath>

#include "plot/chart_style.h"

namespace kinevar {
namespace {

constexpr int kReachPx = 8;  // how near the mouse must come to a marker

void attachLike(QChart* chart, QAbstractSeries* series, QAbstractSeries* model) {
    chart->addSeries(series);
    for (QAbstractAxis* axis : model->attachedAxes()) series->attachAxis(axis);
    hideFromLegend(chart, series);
}

}  // namespace

KvChartView::KvChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
}

KvChartView::~KvChartView() = default;

QPointF KvChartView::chartValue(double speedRpm, double kv) const {
    return {logarithmic_ ? std::log10(speedRpm) : speedRpm, kv};
}

void KvChartView::showSweep(const KvChartData& sweep, std::vector<KvMarker> markers) {
    logarithmic_ = sweep.logarithmic;
    markers_ = std::move(markers);
    hovered_ = -1;
    QChart* chart = makeKvChart(sweep);
    // The curves are the chart's named line series, in the order of the data's curves: each gets
    // its points marked in its own colour.
    std::vector<QLineSeries*> lines;
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series);
            line && series->type() == QAbstractSeries::SeriesTypeLine && !line->name().isEmpty())
            lines.push_back(line);
    for (std::size_t c = 0; c < lines.size() && c < sweep.curves.size(); ++c) {
        auto* dots = new QScatterSeries;
        dots->setMarkerSize(6.0);
        dots->setColor(lines[c]->pen().color());
        dots->setBorderColor(lines[c]->pen().color());
        const KvCurve& curve = sweep.curves[c];
        for (std::size_t i = 0; i < curve.speedRpm.size(); ++i)
            dots->append(chartValue(curve.speedRpm[i], curve.kv[i]));
        attachLike(chart, dots, lines[c]);
    }
    highlight_ = nullptr;
    if (!lines.empty()) {
        highlight_ = new QScatterSeries;
        highlight_->setMarkerSize(13.0);
        highlight_->setColor(Qt::transparent);
        highlight_->setBorderColor(Qt::black);
        attachLike(chart, highlight_, lines.front());
    }
    QChart* old = this->chart();
    setChart(chart);  // the view takes the new chart and lets the old one go
    delete old;
}

QPoint KvChartView::markerPosition(int marker) const {
    const KvMarker& m = markers_.at(std::size_t(marker));
    if (!highlight_) return {};
    const QPointF scene = chart()->mapToPosition(chartValue(m.speedRpm, m.kv), highlight_);
    return mapFromScene(chart()->mapToScene(scene));
}

int KvChartView::markerNear(const QPoint& position) const {
    int nearest = -1;
    int best = kReachPx * kReachPx + 1;
    for (int i = 0; i < int(markers_.size()); ++i) {
        const QPoint d = markerPosition(i) - position;
        const int distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void KvChartView::hover(int marker) {
    if (marker == hovered_) return;
    hovered_ = marker;
    if (highlight_) {
        highlight_->clear();
        if (marker >= 0) {
            const KvMarker& m = markers_[std::size_t(marker)];
            highlight_->append(chartValue(m.speedRpm, m.kv));
        }
    }
    emit markerHovered(marker);
}

void KvChartView::mouseMoveEvent(QMouseEvent* event) {
    hover(markerNear(event->position().toPoint()));
    QChartView::mouseMoveEvent(event);
}

void KvChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int marker = markerNear(event->position().toPoint());
    if (marker >= 0) emit markerActivated(marker);
    event->accept();
}

void KvChartView::leaveEvent(QEvent* event) {
    hover(-1);
    QChartView::leaveEvent(event);
}

}  // namespace kinevar
