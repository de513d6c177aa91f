#include "plot/kv_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QFont>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QStringList>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>

#include "iso/iso_dynamic_factor.h"
#include "iso/iso_from_case.h"
#include "plot/axis_scale.h"
#include "plot/chart_style.h"
#include "plot/curve_chart.h"
#include "plot/palette.h"
#include "plot/span_rows.h"
#include "sweep/sweep_report.h"
#include "sweep/sweep_summary.h"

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
    double from = 0.0, to = 1.0;  // the ends of the axis, scaled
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

// The colour of a crossing, by the rule the chart's legend states.
QColor couplingColour(MeshCoupling coupling) {
    switch (coupling) {
        case MeshCoupling::Critical:
            return palette::reference;
        case MeshCoupling::Weak:
            return palette::secondReference;
        case MeshCoupling::None:
            break;
    }
    return {175, 175, 175};
}

QString couplingName(MeshCoupling coupling) {
    switch (coupling) {
        case MeshCoupling::Critical:
            return QStringLiteral("engrènement ≥ %1 %").arg(100.0 * kCriticalMeshShare, 0, 'f', 0);
        case MeshCoupling::Weak:
            // No "<": the legend reads its names as rich text.
            return QStringLiteral("engrènement entre 0 et %1 %")
                .arg(100.0 * kCriticalMeshShare, 0, 'f', 0);
        case MeshCoupling::None:
            break;
    }
    return QStringLiteral("engrènement nul");
}

MeshCoupling couplingOf(const KvCrossing& c) {
    if (std::isfinite(c.meshShare)) return meshCoupling(c.meshShare);
    return c.critical ? MeshCoupling::Critical : MeshCoupling::Weak;
}

// A crossing as drawn: its band (undamped, single to double contact), the speed where its line
// and its name stand (the damped speed, else the mean undamped one), and its row at the top.
struct PlacedCrossing {
    const KvCrossing* crossing = nullptr;
    double bandLow = 0.0, bandHigh = 0.0, at = 0.0;
    bool damped = false;
    int row = 0;
};

// Half the width of a crossing's name and the gap between neighbours, as fractions of the plot's
// width (a name such as "8/1" is some 20 px wide on a plot at least 600 px wide).
constexpr double kNameHalfWidth = 0.02;
constexpr double kNameGap = 0.006;
constexpr int kMaxCrossingRows = 6;
// Height of a row of crossings, as a fraction of the plot's height.
constexpr double kRowHeight = 0.045;

std::vector<PlacedCrossing> placeCrossings(const KvChartData& d, const SpeedScale& at) {
    std::vector<PlacedCrossing> placed;
    for (const KvCrossing& c : d.crossings) {
        if (!(c.speedRpm >= d.fromRpm && c.speedRpm <= d.toRpm)) continue;
        // Curves of a family that leave a mode where it was share its crossings.
        const bool repeated = std::any_of(placed.begin(), placed.end(), [&c](const auto& o) {
            return o.crossing->mode == c.mode && o.crossing->order == c.order &&
                   std::fabs(o.crossing->speedRpm / c.speedRpm - 1.0) < 1e-3;
        });
        if (repeated) continue;
        PlacedCrossing p;
        p.crossing = &c;
        const auto inRange = [&d](double speed, double otherwise) {
            return std::isfinite(speed) ? std::clamp(speed, d.fromRpm, d.toRpm) : otherwise;
        };
        p.bandLow = inRange(c.singleSpeedRpm, c.speedRpm);
        p.bandHigh = inRange(c.maxSpeedRpm, c.speedRpm);
        p.damped = std::isfinite(c.dampedSpeedRpm) && c.dampedSpeedRpm >= d.fromRpm &&
                   c.dampedSpeedRpm <= d.toRpm;
        p.at = p.damped ? c.dampedSpeedRpm : c.speedRpm;
        placed.push_back(p);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& p, const auto& q) { return p.at < q.at; });
    const double left = at(d.fromRpm), width = at(d.toRpm) - left;
    const auto fraction = [&](double speed) { return (at(speed) - left) / width; };
    std::vector<Span> spans;
    for (const PlacedCrossing& p : placed)
        spans.push_back({std::min(fraction(p.bandLow), fraction(p.at) - kNameHalfWidth),
                         std::max(fraction(p.bandHigh), fraction(p.at) + kNameHalfWidth)});
    const StackedSpans stacked = stackSpans(spans, kNameGap, kMaxCrossingRows);
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i].row = stacked.rows[i];
    return placed;
}

int rowCount(const std::vector<PlacedCrossing>& placed) {
    int rows = 0;
    for (const PlacedCrossing& p : placed) rows = std::max(rows, p.row + 1);
    return rows;
}

// Each crossing in its row at the top: its band as a thick bar, its name "mode/ordre" above it,
// and a dotted line down to the axis at its damped speed.
void addCrossings(QChart* chart, const std::vector<PlacedCrossing>& placed, const SpeedScale& at,
                  double yMin, double yMax, QAbstractAxis* x, QAbstractAxis* y) {
    const double rowHeight = kRowHeight * (yMax - yMin);
    // The legend states the colour rule, strongest first, for the colours there are.
    for (MeshCoupling coupling : {MeshCoupling::Critical, MeshCoupling::Weak, MeshCoupling::None}) {
        if (std::none_of(placed.begin(), placed.end(), [coupling](const PlacedCrossing& p) {
                return couplingOf(*p.crossing) == coupling;
            }))
            continue;
        auto* key = new QLineSeries;
        key->setName(couplingName(coupling));
        QColor bar = couplingColour(coupling);
        bar.setAlpha(150);
        key->setPen(cosmeticPen(bar, 5.0));
        attachToAxes(chart, key, x, y);
    }
    for (const PlacedCrossing& p : placed) {
        const KvCrossing& c = *p.crossing;
        const MeshCoupling coupling = couplingOf(c);
        const QColor colour = couplingColour(coupling);
        const double rowY = yMax - (p.row + 0.75) * rowHeight;

        auto* band = new QLineSeries;
        // A band too narrow to see still shows as a short bar.
        const double low = at(p.bandLow), high = at(p.bandHigh);
        const double minimum = 0.002 * (at.to - at.from);
        const double middle = 0.5 * (low + high);
        band->append(std::min(low, middle - minimum), rowY);
        band->append(std::max(high, middle + minimum), rowY);
        QColor bar = colour;
        bar.setAlpha(150);
        band->setPen(cosmeticPen(bar, 5.0));
        attachToAxes(chart, band, x, y);
        hideFromLegend(chart, band);

        if (p.damped) {
            auto* line = new QLineSeries;
            line->append({{at(p.at), yMin}, {at(p.at), rowY}});
            line->setPen(
                cosmeticPen(colour, coupling == MeshCoupling::Critical ? 1.2 : 0.8, Qt::DotLine));
            attachToAxes(chart, line, x, y);
            hideFromLegend(chart, line);
        }

        auto* label = new QScatterSeries;
        label->append(at(p.at), rowY + 0.15 * rowHeight);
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

// The flagged points, ringed where they are drawn; a point that failed has no K_v and sits on
// the axis at its speed.
void addFlagged(QChart* chart, const KvChartData& d, const SpeedScale& at, double yMin,
                QAbstractAxis* x, QAbstractAxis* y) {
    if (d.flagged.empty()) return;
    auto* marks = new QScatterSeries;
    // What each point lacks is in the window's hover and the sweep's summary.
    marks->setName(QStringLiteral("Point signalé"));
    marks->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    marks->setMarkerSize(12.0);
    marks->setColor(Qt::transparent);
    marks->setPen(cosmeticPen(palette::reference, 1.6));
    for (const KvFlag& flag : d.flagged)
        if (flag.speedRpm >= d.fromRpm && flag.speedRpm <= d.toRpm)
            marks->append(at(flag.speedRpm), std::isfinite(flag.kv) ? flag.kv : yMin);
    attachToAxes(chart, marks, x, y);
}

const QColor kIsoLimited{40, 40, 40};
const QColor kIsoRaw{130, 130, 130};
const QColor kIsoDeviationFree{44, 160, 44};
const QColor kIsoResonance{170, 30, 30};

QLineSeries* isoSeries(const KvIsoCurve& iso, const std::vector<double>& kv, const SpeedScale& at,
                       const QString& name, const QPen& pen) {
    auto* series = new QLineSeries;
    series->setName(name);
    for (std::size_t i = 0; i < iso.speedRpm.size(); ++i)
        series->append(at(iso.speedRpm[i]), kv[i]);
    series->setPen(pen);
    return series;
}

// The standard's curves, then its resonance speed and the edges of its speed ranges as vertical
// lines: the legend names each, so that no one takes them for the simulated K_v.
void addIso(QChart* chart, const KvChartData& d, const SpeedScale& at, double yMin, double yMax,
            QAbstractAxis* x, QAbstractAxis* y) {
    for (const KvIsoCurve& iso : d.iso) {
        QStringList rated;
        for (int curve : iso.curves)
            if (!d.curveLabels[std::size_t(curve)].isEmpty())
                rated << d.curveLabels[std::size_t(curve)];
        const bool everyCurve = iso.curves.size() == d.curveLabels.size();
        const QString of = !everyCurve && !rated.isEmpty()
                               ? QStringLiteral(" (%1)").arg(rated.join(QStringLiteral(", ")))
                               : QString();
        const QString method = QStringLiteral("ISO cl. %1").arg(iso.accuracyClass);
        attachToAxes(chart,
                     isoSeries(iso, iso.kvLimited, at, method + QStringLiteral(" limité") + of,
                               cosmeticPen(kIsoLimited, 2.0, Qt::DashDotLine)),
                     x, y);
        attachToAxes(chart,
                     isoSeries(iso, iso.kvRaw, at, method + QStringLiteral(" brut") + of,
                               cosmeticPen(kIsoRaw, 1.2, Qt::DotLine)),
                     x, y);
        attachToAxes(chart,
                     isoSeries(iso, iso.kvDeviationFree, at, QStringLiteral("ISO sans écarts") + of,
                               cosmeticPen(kIsoDeviationFree, 1.6, Qt::DashDotDotLine)),
                     x, y);
        const auto vertical = [&](double speed, const QPen& pen, const QString& name) {
            if (!(speed >= d.fromRpm && speed <= d.toRpm)) return;
            auto* line = new QLineSeries;
            line->append({{at(speed), yMin}, {at(speed), yMax}});
            line->setPen(pen);
            line->setName(name);
            attachToAxes(chart, line, x, y);
            if (name.isEmpty()) hideFromLegend(chart, line);
        };
        vertical(iso.resonanceSpeedRpm, cosmeticPen(kIsoResonance, 1.4, Qt::DashLine),
                 QStringLiteral("n_E1 ISO %1").arg(iso.resonanceSpeedRpm, 0, 'f', 0) + of);
        const QPen edge = cosmeticPen(kIsoResonance.lighter(150), 0.8, Qt::DotLine);
        vertical(iso.subcriticalEndRpm, edge,
                 QStringLiteral("zones ISO %1 / %2 / %3")
                         .arg(iso.subcriticalEndRpm, 0, 'f', 0)
                         .arg(iso.mainResonanceEndRpm, 0, 'f', 0)
                         .arg(iso.supercriticalStartRpm, 0, 'f', 0) +
                     of);
        vertical(iso.mainResonanceEndRpm, edge, {});
        vertical(iso.supercriticalStartRpm, edge, {});
    }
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

// What the lines of the chart are, as the title says it: only the directions that are there.
QString directionsText(const KvChartData& d) {
    bool up = false, down = false, fromRest = false;
    for (const KvCurve& curve : d.curves) {
        up = up || curve.direction == QLatin1String("up");
        down = down || curve.direction == QLatin1String("down");
        fromRest = fromRest || curve.direction == QLatin1String("static");
    }
    if (up && down) return QStringLiteral("montée en trait plein, descente en tirets");
    if (down) return QStringLiteral("descente (en tirets), chaque point depuis le précédent");
    if (fromRest) return QStringLiteral("chaque point depuis la déformée statique");
    return QStringLiteral("montée, chaque point depuis le précédent");
}

QString curveName(const KvChartData& d, const KvCurve& curve) {
    const QString direction = QString::fromUtf8(directionWordOfKey(curve.direction));
    if (d.varyName.isEmpty()) return direction;
    return QStringLiteral("%1, %2").arg(curve.curve, direction);
}

}  // namespace

KvDirectionStyle kvDirectionStyle(const KvChartData& d, const KvCurve& curve) {
    const bool down = curve.direction == QLatin1String("down");
    if (d.varyName.isEmpty())  // one curve: blue up, orange down
        return {down ? palette::wheel : palette::pinion, down ? Qt::DashLine : Qt::SolidLine, down};
    // A family keeps one hue per curve; down is its dark shade, dashed.
    const QColor colour = colourOf(curveIndex(d, curve.curve));
    return {down ? colour.darker(170) : colour, down ? Qt::DashLine : Qt::SolidLine, down};
}

QString kvFlagWhy(bool failed, bool unsettled, double driftedRpm) {
    if (failed) return QStringLiteral("en échec");
    QStringList why;
    if (unsettled) why << QStringLiteral("non convergé");
    if (std::isfinite(driftedRpm))
        why << QStringLiteral("vitesse mesurée %1 tr/min").arg(driftedRpm, 0, 'f', 1);
    return why.join(QStringLiteral(", "));
}

namespace {

bool sameRating(const KvIsoCurve& a, const KvIsoCurve& b) {
    return a.accuracyClass == b.accuracyClass && a.speedRpm == b.speedRpm && a.kvRaw == b.kvRaw &&
           a.kvLimited == b.kvLimited && a.kvDeviationFree == b.kvDeviationFree &&
           a.resonanceSpeedRpm == b.resonanceSpeedRpm &&
           a.subcriticalEndRpm == b.subcriticalEndRpm &&
           a.mainResonanceEndRpm == b.mainResonanceEndRpm &&
           a.supercriticalStartRpm == b.supercriticalStartRpm;
}

QString crossingBandOf(const SweepPlan& plan) {
    std::vector<StiffnessLevelNames> levels;
    for (const SweepCurve& curve : plan.curves) levels.push_back(curve.modal.levelNames);
    return crossingBandText(levels);
}

}  // namespace

// A rating equal to one already drawn joins it: the same curves twice would only crowd the
// legend.
void addIsoCurve(std::vector<KvIsoCurve>& ratings, KvIsoCurve rating) {
    for (KvIsoCurve& drawn : ratings)
        if (sameRating(drawn, rating)) {
            drawn.curves.insert(drawn.curves.end(), rating.curves.begin(), rating.curves.end());
            return;
        }
    ratings.push_back(std::move(rating));
}

QString crossingBandText(const std::vector<StiffnessLevelNames>& curvesLevels) {
    if (curvesLevels.empty()) return KvChartData{}.crossingBand;
    const StiffnessLevelNames& first = curvesLevels.front();
    for (const StiffnessLevelNames& levels : curvesLevels)
        if (levels.low != first.low || levels.high != first.high)
            return QStringLiteral("de la raideur d'engrènement la plus basse à la plus haute");
    return QStringLiteral("de %1 à %2")
        .arg(QString::fromUtf8(first.low), QString::fromUtf8(first.high));
}

std::optional<KvIsoCurve> kvIsoCurve(const GearPairCase& derived, const std::vector<double>& speeds,
                                     int curve) {
    const IsoInputs inputs = isoInputsOfCase(derived);
    if (!isoCaseProblems(inputs).empty()) return std::nullopt;
    const IsoDynamicFactor fixed = computeIsoDynamicFactor(inputs);
    KvIsoCurve iso;
    iso.curves = {curve};
    iso.accuracyClass = inputs.rating.accuracyClass;
    iso.resonanceSpeedRpm = fixed.resonanceSpeedRpm;
    iso.subcriticalEndRpm = fixed.subcriticalEndRpm;
    iso.mainResonanceEndRpm = fixed.mainResonanceEndRpm;
    iso.supercriticalStartRpm = fixed.supercriticalStartRpm;
    for (double speed : speeds) {
        const IsoKvAtSpeed at = isoKvAtSpeed(inputs, fixed, speed);
        iso.speedRpm.push_back(speed);
        iso.kvRaw.push_back(at.kvRaw);
        iso.kvLimited.push_back(at.kvLimited);
        iso.kvDeviationFree.push_back(at.kvDeviationFreeLimited);
    }
    return iso;
}

KvChartData kvChartData(const SweepPlan& plan, const SweepResult& result) {
    KvChartData d;
    d.varyName = QString::fromStdString(plan.varyKey);
    d.logarithmic = !plan.settings.linear;
    d.fromRpm = plan.settings.fromRpm;
    d.toRpm = plan.settings.toRpm;
    d.cancelled = result.cancelled;
    d.crossingBand = crossingBandOf(plan);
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
        if (auto iso = kvIsoCurve(curve.model.gearCase(), curve.speeds, int(c)))
            addIsoCurve(d.iso, std::move(*iso));
        for (const Crossing& x : curve.crossings)
            d.crossings.push_back({int(c), x.mode, x.order, x.speedRpm, x.critical,
                                   x.singleSpeedRpm, x.maxSpeedRpm, x.dampedSpeedRpm, x.meshShare});
        for (const FlaggedPoint& flag : summarizeCurve(curve, result.curves[c]).flagged) {
            const PointResult& p = *flag.result;
            const bool failed = p.outcome == PointOutcome::Failed;
            d.flagged.push_back(
                {int(c), QString::fromLatin1(directionKey(flag.direction)), p.speedRpm,
                 failed ? std::numeric_limits<double>::quiet_NaN() : p.kv,
                 kvFlagWhy(failed, !failed && !p.converged,
                           !failed && p.speedDrift ? p.measuredRpm
                                                   : std::numeric_limits<double>::quiet_NaN())});
        }
    }
    return d;
}

QChart* makeKvChart(const KvChartData& d) {
    auto* chart = new QChart;
    QString title = QStringLiteral(
                        "<center><b>Facteur dynamique K<sub>v</sub> en fonction de la "
                        "vitesse</b><br><span style=\"font-size: 9pt;\">K<sub>v</sub> = force de "
                        "contact maximale / force statique ; %1<br>Croisements mode/ordre : barre "
                        "%2 (non amortie), pointillé à la fréquence amortie,<br>"
                        "couleur selon la part de l'énergie de déformation du mode dans "
                        "l'engrènement (sans frottement, un mode à 0 % n'est pas excité)")
                        .arg(directionsText(d), d.crossingBand);
    if (!d.comparedLine.isEmpty())
        title += QStringLiteral("<br>") +
                 d.comparedLine.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    else if (!d.varyName.isEmpty())
        title += QStringLiteral("<br>Une courbe par valeur de %1").arg(d.varyName.toHtmlEscaped());
    if (d.cancelled) title += QStringLiteral(" ; balayage interrompu");
    chart->setTitle(title + QStringLiteral("</span></center>"));
    QFont font = chart->titleFont();
    font.setPointSizeF(12);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(kChartMargin, kChartMargin, 6 * kChartMargin, kChartMargin));
    // On the right, one entry a line: along the bottom, a dozen entries would be cut short.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    SpeedScale at{d.logarithmic};
    at.from = at(d.fromRpm);
    at.to = at(d.toRpm);
    const std::vector<PlacedCrossing> placed = placeCrossings(d, at);

    double low = 1.0, high = 1.0;
    for (const KvCurve& curve : d.curves)
        for (double kv : curve.kv) {
            low = std::min(low, kv);
            high = std::max(high, kv);
        }
    for (const KvFlag& flag : d.flagged)
        if (std::isfinite(flag.kv)) high = std::max(high, flag.kv);
    for (const KvIsoCurve& iso : d.iso)
        for (const auto* values : {&iso.kvRaw, &iso.kvLimited, &iso.kvDeviationFree})
            for (double kv : *values) {
                low = std::min(low, kv);
                high = std::max(high, kv);
            }
    const double yMin = std::min(1.0, std::floor(low * 10.0) / 10.0);
    // Above the curves, a row of height kRowHeight (of the whole axis) for each row of crossings.
    const double curvesTop = high + 0.05 * (high - yMin) + 0.02;
    const double yMax = yMin + (curvesTop - yMin) / (1.0 - kRowHeight * (rowCount(placed) + 0.3));
    auto* y = new QValueAxis;
    styleAxis(y, QStringLiteral("K<sub>v</sub>"));
    double tickLow = yMin, tickHigh = yMax;
    const double step = niceRange(tickLow, tickHigh, 8, 0.0);
    y->setRange(yMin, yMax);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(yMin);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%.%1f").arg(stepDecimals(step)));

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
    addCrossings(chart, placed, at, yMin, yMax, x, y);
    // Down after up, so that its dashes show over the up curve where they overlap.
    for (std::size_t c = 0; c < d.curves.size(); ++c) {
        const KvCurve& curve = d.curves[c];
        auto* series = new QLineSeries;
        series->setName(curveName(d, curve));
        series->setProperty(kKvCurveProperty, int(c));
        for (std::size_t i = 0; i < curve.speedRpm.size(); ++i)
            series->append(at(curve.speedRpm[i]), curve.kv[i]);
        const KvDirectionStyle style = kvDirectionStyle(d, curve);
        series->setPen(
            cosmeticPen(style.colour, style.line == Qt::DashLine ? 1.8 : 1.6, style.line));
        attachToAxes(chart, series, x, y);
    }
    addIso(chart, d, at, yMin, curvesTop, x, y);
    addSubharmonics(chart, d, at, x, y);
    addFlagged(chart, d, at, yMin, x, y);
    return chart;
}

}  // namespace kinevar
