#include "plot/curve_chart.h"

#include <QFont>
#include <QPen>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>

#include "plot/axis_scale.h"
#include "plot/chart_style.h"
#include "plot/min_max_decimation.h"

namespace kinevar {
namespace {

// Characters on a line of a subtitle: what a chart of a window beside the figures has room for.
constexpr qsizetype kSubtitleLineChars = 110;
constexpr std::size_t kBuckets = 1200;  // about one bucket per pixel column of a wide chart
constexpr int kXTicks = 10;
constexpr int kYTicks = 6;
// The narrowest zoom, as a fraction of the full x range: a history has fewer samples than that,
// and the tick labels would need more digits than they have room for.
constexpr double kDeepestZoom = 1e-4;

QValueAxis* makeAxis(const QString& title) {
    auto* axis = new QValueAxis;
    styleAxis(axis, title);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    return axis;
}

// Shows `range` on the axis, bounded as axis_scale.h says; a step that would crowd it (or none)
// is chosen afresh. Qt lays the ticks out at once on every change of range or step, so the larger
// of the old and the new step goes first: at no moment does the axis hold more ticks than the old
// view or the new one.
void showRange(QValueAxis* axis, Range range, int ticks) {
    boundRange(range.min, range.max);
    if (!(range.step >= (range.max - range.min) / (2 * ticks)))
        range.step = tickStep(range.min, range.max, ticks);
    if (range.step > axis->tickInterval()) axis->setTickInterval(range.step);
    axis->setRange(range.min, range.max);
    axis->setTickInterval(range.step);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(stepDecimals(range.step)));
}

}  // namespace

CurveChart::CurveChart(const QString& title, const QString& xTitle, const QString& yTitle)
    : title_(title), xAxis_(makeAxis(xTitle)), yAxis_(makeAxis(yTitle)) {
    setTitle(title);
    QFont font = titleFont();
    font.setPointSizeF(12);
    font.setBold(true);
    setTitleFont(font);
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundRoundness(0);
    setMargins(QMargins(kChartMargin, kChartMargin, 2 * kChartMargin, kChartMargin));
    legend()->setAlignment(Qt::AlignBottom);
    legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);  // dashed lines show as dashed
    legend()->setShowToolTips(true);
    addAxis(xAxis_, Qt::AlignBottom);
    addAxis(yAxis_, Qt::AlignLeft);
    connect(xAxis_, &QValueAxis::rangeChanged, this, &CurveChart::onXRangeChanged);
}

void CurveChart::setSubtitle(const QString& subtitle) {
    // Chart titles take HTML but neither wrap nor keep line ends: the subtitle goes under the
    // title in plain, smaller type, broken into lines at its own line ends and between words.
    subtitle_ = subtitle;
    QStringList lines;
    for (const QString& paragraph : subtitle.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > kSubtitleLineChars) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    for (QString& line : lines) line = line.toHtmlEscaped();
    setTitle(QStringLiteral("<center>%1<br><span style=\"font-size: 9pt; font-weight: "
                            "normal;\">%2</span></center>")
                 .arg(title_.toHtmlEscaped(), lines.join(QStringLiteral("<br>"))));
}

QLineSeries* CurveChart::addLine(const QString& name, const LineStyle& style) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(cosmeticPen(style.color, style.width, style.pen));
    addSeries(series);
    series->attachAxis(xAxis_);
    series->attachAxis(yAxis_);
    return series;
}

void CurveChart::addCurve(const QString& name, Samples x, Samples y, const LineStyle& style,
                          bool decimated) {
    curves_.push_back({addLine(name, style), std::move(x), std::move(y), decimated});
}

void CurveChart::addLevel(const QString& name, double y, const LineStyle& style) {
    levels_.push_back({addLine(name, style), y});
}

void CurveChart::addMarker(const QString& name, double x, const LineStyle& style, bool inLegend) {
    QLineSeries* series = addLine(name, style);
    markers_.emplace_back(series, x);
    if (!inLegend) hideFromLegend(this, series);
}

void CurveChart::addPointLabel(const QString& text, double x, double y, const QColor& color) {
    // The label of an invisible point: Qt places it above the point at every layout.
    auto* anchor = new QScatterSeries;
    anchor->append(x, y);
    anchor->setMarkerSize(1.0);
    anchor->setColor(Qt::transparent);
    anchor->setBorderColor(Qt::transparent);
    anchor->setPointLabelsFormat(text);
    anchor->setPointLabelsColor(color);
    QFont font = anchor->pointLabelsFont();
    font.setPointSizeF(8.5);
    anchor->setPointLabelsFont(font);
    anchor->setPointLabelsVisible(true);
    anchor->setPointLabelsClipping(false);
    addSeries(anchor);
    anchor->attachAxis(xAxis_);
    anchor->attachAxis(yAxis_);
    hideFromLegend(this, anchor);
}

void CurveChart::addTopAxis(const QString& title, double factor) {
    topAxis_ = makeAxis(title);
    topAxis_->setGridLineVisible(false);
    topFactor_ = factor;
    addAxis(topAxis_, Qt::AlignTop);
}

std::optional<Range> CurveChart::dataExtent(double xMin, double xMax) const {
    std::optional<Range> extent;
    for (const Curve& curve : curves_) {
        const auto& x = *curve.x;
        const auto& y = *curve.y;
        const auto first = std::lower_bound(x.begin(), x.end(), xMin) - x.begin();
        const auto last = std::upper_bound(x.begin(), x.end(), xMax) - x.begin();
        for (auto i = first; i < last; ++i) {
            const double v = y[std::size_t(i)];
            if (!std::isfinite(v)) continue;
            if (!extent) extent = Range{v, v};
            extent->min = std::min(extent->min, v);
            extent->max = std::max(extent->max, v);
        }
    }
    return extent;
}

Range CurveChart::fullYRange() const {
    if (fixedFullY_) return *fixedFullY_;
    const Range x = fullX_.value_or(Range{});
    Range data = dataExtent(x.min, x.max).value_or(Range{0.0, 0.0});
    const double span = data.max - data.min;
    Range y = data;
    for (const Level& level : levels_)
        if (level.y >= data.min - span && level.y <= data.max + span) {
            y.min = std::min(y.min, level.y);
            y.max = std::max(y.max, level.y);
        }
    y.step = niceRange(y.min, y.max, kYTicks, 0.03);
    return y;
}

void CurveChart::finish() {
    if (!fullX_) {
        Range x{0.0, 1.0};
        bool any = false;
        for (const Curve& curve : curves_)
            if (!curve.x->empty()) {
                x.min = any ? std::min(x.min, curve.x->front()) : curve.x->front();
                x.max = any ? std::max(x.max, curve.x->back()) : curve.x->back();
                any = true;
            }
        if (!(x.max > x.min)) x.max = x.min + 1.0;
        fullX_ = x;
    }
    boundRange(fullX_->min, fullX_->max);
    fullY_ = fullYRange();
    for (const Level& level : levels_) {
        level.series->replace(QList<QPointF>{{fullX_->min, level.y}, {fullX_->max, level.y}});
        if (level.y < fullY_.min || level.y > fullY_.max)
            level.series->setName(level.series->name() + QStringLiteral(" (hors échelle)"));
    }
    const bool unchanged = xAxis_->min() == fullX_->min && xAxis_->max() == fullX_->max;
    resetZoom();
    if (unchanged) onXRangeChanged(fullX_->min, fullX_->max);  // no signal came
}

void CurveChart::resetZoom() {
    setXRange(fullX_->min, fullX_->max);
}

void CurveChart::setXRange(double min, double max) {
    if (xAxis_->min() != min || xAxis_->max() != max) showRange(xAxis_, {min, max, 0.0}, kXTicks);
}

void CurveChart::onXRangeChanged(qreal min, qreal max) {
    // A drag can zoom deeper than is worth showing, or into a stretch too narrow for ticks at its
    // magnitude: it is opened, and shown when that change comes back here.
    double openMin = min, openMax = max;
    if (const double least = fullX_ ? kDeepestZoom * (fullX_->max - fullX_->min) : 0.0;
        openMax - openMin < least) {
        openMin = openMin + 0.5 * (openMax - openMin) - 0.505 * least;
        openMax = openMin + 1.01 * least;  // a little more, so that rounding passes the test
    }
    boundRange(openMin, openMax);
    if (openMin != min || openMax != max) return setXRange(openMin, openMax);
    // A drag only ever narrows the range, so the step it leaves gives few ticks until this one.
    showRange(xAxis_, {min, max, 0.0}, kXTicks);
    if (topAxis_) showRange(topAxis_, {min * topFactor_, max * topFactor_, 0.0}, kXTicks);
    redraw(min, max);
    const bool fullView = fullX_ && min == fullX_->min && max == fullX_->max;
    if (fullView || fixedFullY_) {
        showYRange(fullY_);
    } else if (const auto visible = dataExtent(min, max)) {
        Range y = *visible;
        y.step = niceRange(y.min, y.max, kYTicks, 0.05);
        showYRange(y);
    }
    emit xRangeChanged(min, max);
}

void CurveChart::redraw(double xMin, double xMax) {
    for (const Curve& curve : curves_) {
        const auto& x = *curve.x;
        // One point beyond each end, so that the line runs to the edges of the plot.
        std::size_t first = std::size_t(std::lower_bound(x.begin(), x.end(), xMin) - x.begin());
        std::size_t last = std::size_t(std::upper_bound(x.begin(), x.end(), xMax) - x.begin());
        if (first > 0) --first;
        if (last < x.size()) ++last;
        QList<QPointF> points;
        if (!curve.decimated) {
            for (std::size_t i = first; i < last; ++i) points.append(QPointF(x[i], (*curve.y)[i]));
        } else {
            for (std::size_t i : minMaxIndices(*curve.y, first, last, kBuckets))
                points.append(QPointF(x[i], (*curve.y)[i]));
        }
        curve.series->replace(points);
    }
}

void CurveChart::showYRange(Range range) {
    showRange(yAxis_, range, kYTicks);
    for (auto& [series, x] : markers_)
        series->replace(QList<QPointF>{{x, range.min}, {x, range.max}});
}

std::vector<QLineSeries*> CurveChart::levelSeries() const {
    std::vector<QLineSeries*> series;
    for (const Level& level : levels_) series.push_back(level.series);
    return series;
}

}  // namespace kinevar
