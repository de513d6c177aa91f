#include "plot/kv_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QFont>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>

#include "plot/axis_scale.h"
#include "plot/chart_style.h"
#include "plot/curve_chart.h"
#include "plot/palette.h"
#include "sweep/sweep_report.h"

namespace kinevar {
namespace {

const QColor kCurveColours[] = {palette::pinion, palette::wheel,      palette::motor,
                                palette::load,   QColor(140, 86, 75), QColor(227, 119, 194)};
const QColor kSeparation{120, 120, 120, 45};
const QColor kSubharmonic{230, 120, 20};

// The French word of a direction as the sweep's files name it ("up", "down", "static").
const char* directionWordOfKey(const QString& key) {
    for (SweepDirection d : {SweepDirection::Up, SweepDirection::Down})
        if (key == QLatin1String(directionKey(d))) return directionWord(d);
    return directionWord(SweepDirection::Static);
}

int curveIndex(const KvChartData& d, const QString& curve) {
    const auto it = std::find(d.curveLabels.begin(), d.curveLabels.end(), curve);
    return it == d.curveLabels.end() ? 0 : int(it - d.curveLabels.begin());
}

QColor colourOf(int curve) {
    return kCurveColours[curve % int(std::size(kCurveColours))];
}

// Speed ranges where any curve separates: from half-way to the point before to half-way to the
// point after each run of separated points.
std::vector<std::pair<double, double>> separatedRanges(const KvChartData& d) {
    std::vector<std::pair<double, double>> ranges;
    for (const KvCurve& curve : d.curves) {
        const std::size_t n = curve.speedRpm.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!(curve.separated[i] > 0.0)) continue;
            const double low =
                i > 0 ? 0.5 * (curve.speedRpm[i - 1] + curve.speedRpm[i]) : curve.speedRpm[i];
            const double high =
                i + 1 < n ? 0.5 * (curve.speedRpm[i] + curve.speedRpm[i + 1]) : curve.speedRpm[i];
            ranges.emplace_back(low, high);
        }
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

// Where a speed sits on the chart's x-axis: its logarithm on a logarithmic sweep, whose axis is
// labelled in speeds.
struct SpeedScale {
    bool logarithmic = true;
    double operator()(double speedRpm) const {
        return logarithmic ? std::log10(speedRpm) : speedRpm;
    }
};

void addSeparation(QChart* chart, const KvChartData& d, const SpeedScale& at, double yMin,
                   double yMax, QAbstractAxis* x, QAbstractAxis* y) {
    bool named = false;
    for (const auto& [low, high] : separatedRanges(d)) {
        auto* lower = new QLineSeries(chart);
        auto* upper = new QLineSeries(chart);
        lower->append({{at(low), yMin}, {at(high), yMin}});
        upper->append({{at(low), yMax}, {at(high), yMax}});
        auto* band = new QAreaSeries(upper, lower);
        band->setBrush(kSeparation);
        band->setPen(Qt::NoPen);
        band->setName(QStringLiteral("Décollement des dentures"));
        attachToAxes(chart, band, x, y);
        if (named) hideFromLegend(chart, band);
        named = true;
    }
}

// A vertical dotted line at each crossing, named "mode/ordre" at the top; the names take turns
// at three heights so that neighbours do not overlap.
void addCrossings(QChart* chart, const KvChartData& d, const SpeedScale& at, double yMin,
                  double yMax, QAbstractAxis* x, QAbstractAxis* y) {
    int k = 0;
    std::vector<const KvCrossing*> drawn;
    for (const KvCrossing& c : d.crossings) {
        if (c.speedRpm < d.fromRpm || c.speedRpm > d.toRpm) continue;
        // Curves of a family that leave a mode where it was share its crossings.
        const bool repeated = std::any_of(drawn.begin(), drawn.end(), [&c](const KvCrossing* o) {
            return o->mode == c.mode && o->order == c.order &&
                   std::fabs(o->speedRpm / c.speedRpm - 1.0) < 1e-3;
        });
        if (repeated) continue;
        drawn.push_back(&c);
        const QColor colour = c.critical ? palette::reference : palette::secondReference;
        auto* line = new QLineSeries;
        line->append({{at(c.speedRpm), yMin}, {at(c.speedRpm), yMax}});
        line->setPen(cosmeticPen(colour, c.critical ? 1.2 : 0.8, Qt::DotLine));
        attachToAxes(chart, line, x, y);
        hideFromLegend(chart, line);

        auto* label = new QScatterSeries;
        label->append(at(c.speedRpm), yMax - (0.03 + 0.035 * (k++ % 3)) * (yMax - yMin));
        label->setMarkerSize(1.0);
        label->setColor(Qt::transparent);
        label->setBorderColor(Qt::transparent);
        label->setPointLabelsFormat(QStringLiteral("%1/%2").arg(c.mode).arg(c.order));
        label->setPointLabelsColor(colour.darker(130));
        QFont font = label->pointLabelsFont();
        font.setPointSizeF(7.5);
        label->setPointLabelsFont(font);
        label->setPointLabelsVisible(true);
        label->setPointLabelsClipping(false);
        attachToAxes(chart, label, x, y);
        hideFromLegend(chart, label);
    }
}

// A triangle on every point whose response repeats only after several mesh periods, one series
// (and one legend entry) per period.
void addSubharmonics(QChart* chart, const KvChartData& d, const SpeedScale& at, QAbstractAxis* x,
                     QAbstractAxis* y) {
    std::map<int, QScatterSeries*> byPeriod;
    for (const KvCurve& curve : d.curves)
        for (std::size_t i = 0; i < curve.periodMeshes.size(); ++i) {
            const int period = curve.periodMeshes[i];
            if (period < 2) continue;
            QScatterSeries*& series = byPeriod[period];
            if (!series) {
                series = new QScatterSeries;
                series->setName(
                    QStringLiteral("Réponse sous-harmonique : période de %1 engrènements")
                        .arg(period));
                series->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
                series->setMarkerSize(9.0);
                series->setColor(kSubharmonic);
                series->setBorderColor(kSubharmonic.darker(150));
            }
            series->append(at(curve.speedRpm[i]), curve.kv[i]);
        }
    for (const auto& [period, series] : byPeriod) attachToAxes(chart, series, x, y);
}

// Speeds of 1, 2, 3 and 5 times a power of ten inside the range, and its ends, label a
// logarithmic axis (drawn on the logarithms of the speeds).
QCategoryAxis* logarithmicSpeedAxis(double from, double to) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(std::log10(from), std::log10(to));
    axis->setStartValue(std::log10(from));
    const auto add = [axis](double speed) {
        axis->append(QString::number(speed, 'g', 6), std::log10(speed));
    };
    add(from);
    // Counted in whole decades: a power of ten below the doubles' range is 0 and would never grow.
    const int first = int(std::floor(std::log10(from))), last = int(std::ceil(std::log10(to)));
    for (int exponent = first; exponent <= last && last - first <= 12; ++exponent)
        for (double m : {1.0, 2.0, 3.0, 5.0}) {
            const double speed = m * std::pow(10.0, exponent);
            if (speed > from * 1.15 && speed < to / 1.15) add(speed);
        }
    add(to);
    return axis;
}

QString curveName(const KvChartData& d, const KvCurve& curve) {
    const QString direction = QString::fromUtf8(directionWordOfKey(curve.direction));
    if (d.varyName.isEmpty()) return direction;
    return QStringLiteral("%1, %2").arg(curve.curve, direction);
}

}  // namespace

KvChartData kvChartData(const SweepPlan& plan, const SweepResult& result) {
    KvChartData d;
    d.varyName = QString::fromStdString(plan.varyKey);
    d.logarithmic = !plan.settings.linear;
    d.fromRpm = plan.settings.fromRpm;
    d.toRpm = plan.settings.toRpm;
    d.cancelled = result.cancelled;
    for (std::size_t c = 0; c < plan.curves.size(); ++c) {
        const SweepCurve& curve = plan.curves[c];
        d.curveLabels.push_back(QString::fromStdString(curve.label));
        for (SweepDirection direction : sweptDirections(plan.settings)) {
            KvCurve line{QString::fromStdString(curve.label),
                         QString::fromLatin1(directionKey(direction)),
                         {},
                         {},
                         {}};
            for (const RunPoint& point : pointsBySpeed(result.curves[c], direction)) {
                const PointResult& p = *point.result;
                if (p.outcome != PointOutcome::Done) continue;
                line.speedRpm.push_back(p.speedRpm);
                line.kv.push_back(p.kv);
                line.separated.push_back(p.last.separated);
                line.periodMeshes.push_back(p.periodMeshes);
            }
            d.curves.push_back(std::move(line));
        }
        for (const Crossing& x : curve.crossings)
            d.crossings.push_back({int(c), x.mode, x.order, x.speedRpm, x.critical});
    }
    return d;
}

QChart* makeKvChart(const KvChartData& d) {
    auto* chart = new QChart;
    QString title = QStringLiteral(
        "<center><b>Facteur dynamique K<sub>v</sub> en fonction de la vitesse</b><br>"
        "<span style=\"font-size: 9pt;\">K<sub>v</sub> = force de contact maximale / force "
        "statique ; montée en trait plein, descente en tirets<br>Pointillés : croisements "
        "mode/ordre d'engrènement (en rouge, modes excités par l'engrènement)");
    if (!d.varyName.isEmpty())
        title += QStringLiteral("<br>Une courbe par valeur de %1").arg(d.varyName.toHtmlEscaped());
    if (d.cancelled) title += QStringLiteral(" ; balayage interrompu");
    chart->setTitle(title + QStringLiteral("</span></center>"));
    QFont font = chart->titleFont();
    font.setPointSizeF(12);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(kChartMargin, kChartMargin, 6 * kChartMargin, kChartMargin));
    chart->legend()->setAlignment(Qt::AlignBottom);

    double low = 1.0, high = 1.0;
    for (const KvCurve& curve : d.curves)
        for (double kv : curve.kv) {
            low = std::min(low, kv);
            high = std::max(high, kv);
        }
    double yMin = std::min(1.0, std::floor(low * 10.0) / 10.0);
    double yMax = high + 0.12 * (high - yMin) + 0.05;  // room for the crossing names
    auto* y = new QValueAxis;
    styleAxis(y, QStringLiteral("K<sub>v</sub>"));
    const double step = niceRange(yMin, yMax, 8, 0.0);
    y->setRange(yMin, yMax);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(yMin);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%.%1f").arg(stepDecimals(step)));

    const SpeedScale at{d.logarithmic};
    QAbstractAxis* x = nullptr;
    if (d.logarithmic) {
        x = logarithmicSpeedAxis(d.fromRpm, d.toRpm);
    } else {
        auto* axis = new QValueAxis;
        double from = d.fromRpm, to = d.toRpm;
        const double speedStep = niceRange(from, to, 10, 0.0);
        axis->setRange(d.fromRpm, d.toRpm);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(from);
        axis->setTickInterval(speedStep);
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(stepDecimals(speedStep)));
        x = axis;
    }
    styleAxis(x, QStringLiteral("Vitesse d'entrée (pignon) [tr/min]"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    addSeparation(chart, d, at, yMin, yMax, x, y);
    for (const KvCurve& curve : d.curves) {
        auto* series = new QLineSeries;
        series->setName(curveName(d, curve));
        for (std::size_t i = 0; i < curve.speedRpm.size(); ++i)
            series->append(at(curve.speedRpm[i]), curve.kv[i]);
        const bool down = curve.direction == QLatin1String("down");
        const QColor colour = colourOf(curveIndex(d, curve.curve));
        series->setPen(cosmeticPen(down ? colour.lighter(140) : colour, down ? 1.6 : 1.8,
                                   down ? Qt::DashLine : Qt::SolidLine));
        attachToAxes(chart, series, x, y);
    }
    addCrossings(chart, d, at, yMin, yMax, x, y);
    addSubharmonics(chart, d, at, x, y);
    return chart;
}

}  // namespace kinevar
