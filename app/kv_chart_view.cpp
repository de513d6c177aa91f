#include "kv_chart_view.h"

#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>

#include "plot/chart_style.h"
#include "sweep/sweep_report.h"

namespace kinevar {
namespace {

constexpr int kReachPx = 8;      // how near the mouse must come to a marker
constexpr int kSamePlacePx = 4;  // markers this close to each other are drawn on one another

void attachLike(QChart* chart, QAbstractSeries* series, QAbstractSeries* model) {
    chart->addSeries(series);
    for (QAbstractAxis* axis : model->attachedAxes()) series->attachAxis(axis);
    hideFromLegend(chart, series);
}

}  // namespace

KvChartView::KvChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    chooseMarker_ = [this](const std::vector<int>& markers, const QPoint& position) {
        return askWhichMarker(markers, position);
    };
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
    // Each curve's line series carries its index: its points are marked in its colour, discs
    // going up and triangles coming down, so that the two read apart where they meet.
    QLineSeries* first = nullptr;
    for (QAbstractSeries* series : chart->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        const QVariant index = series->property(kKvCurveProperty);
        if (!line || !index.isValid() || index.toInt() >= int(sweep.curves.size())) continue;
        const KvCurve& curve = sweep.curves[std::size_t(index.toInt())];
        const KvDirectionStyle style = kvDirectionStyle(sweep, curve);
        auto* dots = new QScatterSeries;
        dots->setMarkerShape(style.triangles ? QScatterSeries::MarkerShapeTriangle
                                             : QScatterSeries::MarkerShapeCircle);
        dots->setMarkerSize(style.triangles ? 8.0 : 6.0);
        dots->setColor(style.colour);
        dots->setBorderColor(style.colour);
        for (std::size_t i = 0; i < curve.speedRpm.size(); ++i)
            dots->append(chartValue(curve.speedRpm[i], curve.kv[i]));
        attachLike(chart, dots, line);
        if (!first) first = line;
    }
    highlight_ = nullptr;
    if (first) {
        highlight_ = new QScatterSeries;
        highlight_->setMarkerSize(13.0);
        highlight_->setColor(Qt::transparent);
        highlight_->setBorderColor(Qt::black);
        attachLike(chart, highlight_, first);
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
    const std::vector<int> near = markersNear(position);
    return near.empty() ? -1 : near.front();
}

std::vector<int> KvChartView::markersNear(const QPoint& position) const {
    std::vector<std::pair<int, int>> found;  // distance, marker
    for (int i = 0; i < int(markers_.size()); ++i) {
        const QPoint d = markerPosition(i) - position;
        const int distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= kReachPx * kReachPx) found.emplace_back(distance, i);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> near;
    // The nearest, and any other point drawn on it (up and down at one speed).
    for (const auto& [distance, marker] : found)
        if (near.empty() || distance <= found.front().first + kSamePlacePx * kSamePlacePx)
            near.push_back(marker);
    return near;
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
    const std::vector<int> near = markersNear(event->position().toPoint());
    const int marker = near.size() > 1 ? chooseMarker_(near, event->position().toPoint())
                       : near.empty()  ? -1
                                       : near.front();
    if (marker >= 0) emit markerActivated(marker);
    event->accept();
}

int KvChartView::askWhichMarker(const std::vector<int>& markers, const QPoint& position) {
    QMenu menu(this);
    for (int marker : markers) {
        const KvMarker& m = markers_[std::size_t(marker)];
        menu.addAction(QStringLiteral("%1 tr/min, %2 : K_v = %3")
                           .arg(m.speedRpm, 0, 'f', 1)
                           .arg(QString::fromUtf8(directionWord(m.direction)))
                           .arg(m.kv, 0, 'f', 3))
            ->setData(marker);
    }
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(position));
    return chosen ? chosen->data().toInt() : -1;
}

void KvChartView::leaveEvent(QEvent* event) {
    hover(-1);
    QChartView::leaveEvent(event);
}

}  // namespace kinevar
