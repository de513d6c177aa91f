#include "plot/campbell_chart.h"

#include <QAreaSeries>
#include <QFont>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

#include "modal/mode_names.h"
#include "plot/axis_scale.h"
#include "plot/chart_style.h"
#include "plot/curve_chart.h"
#include "plot/palette.h"

namespace kinevar {
namespace {

const QColor kOrderColours[] = {palette::pinion, palette::wheel, palette::motor, palette::load};
const QColor kQuietBand{150, 150, 150};

QValueAxis* makeAxis(const QString& title, double max, int ticks) {
    auto* axis = new QValueAxis;
    styleAxis(axis, title);
    double min = 0.0;
    const double step = niceRange(min, max, ticks, 0.0);
    axis->setRange(0.0, max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(stepDecimals(step)));
    return axis;
}

// A fixed text drawn above (x, y) through the point label of an invisible point, so that Qt
// keeps it in place whatever the size of the chart.
void addLabel(QChart* chart, const QString& text, double xValue, double yValue,
              const QColor& colour, QValueAxis* x, QValueAxis* y) {
    auto* anchor = new QScatterSeries;
    anchor->append(xValue, yValue);
    anchor->setMarkerSize(1.0);
    anchor->setColor(Qt::transparent);
    anchor->setBorderColor(Qt::transparent);
    anchor->setPointLabelsFormat(text);
    anchor->setPointLabelsColor(colour);
    QFont font = anchor->pointLabelsFont();
    font.setPointSizeF(8);
    anchor->setPointLabelsFont(font);
    anchor->setPointLabelsVisible(true);
    attachToAxes(chart, anchor, x, y);
    hideFromLegend(chart, anchor);
}

// A band from the single-contact to the double-contact frequency, the mean as a dashed line
// (the only trace of a mode the mesh stiffness does not move), named at its right end.
void addBand(QChart* chart, const CampbellMode& mode, double xMax, QValueAxis* x, QValueAxis* y) {
    const bool critical = mode.meshShare >= kCriticalMeshShare;
    const QColor colour = critical ? palette::reference : kQuietBand;
    auto* lower = new QLineSeries(chart);
    auto* upper = new QLineSeries(chart);
    lower->append({{0.0, mode.singleHz}, {xMax, mode.singleHz}});
    upper->append({{0.0, mode.maxHz}, {xMax, mode.maxHz}});
    auto* band = new QAreaSeries(upper, lower);
    QColor fill = colour;
    fill.setAlpha(critical ? 70 : 45);
    band->setBrush(fill);
    band->setPen(cosmeticPen(colour, 0.8));
    attachToAxes(chart, band, x, y);
    hideFromLegend(chart, band);

    auto* mean = new QLineSeries;
    mean->append({{0.0, mode.meanHz}, {xMax, mode.meanHz}});
    mean->setPen(cosmeticPen(colour, 1.0, Qt::DashLine));
    attachToAxes(chart, mean, x, y);
    hideFromLegend(chart, mean);

    const QString name = QStringLiteral("Mode %1 : %2, engr. %3 %")
                             .arg(mode.number)
                             .arg(mode.nature, QString::number(100.0 * mode.meshShare, 'f', 0));
    addLabel(chart, name, 0.8 * xMax, mode.maxHz,
             critical ? palette::reference.darker(140) : palette::secondReference, x, y);
}

void addCrossings(QChart* chart, const CampbellDiagram& d, double xMax, QValueAxis* x,
                  QValueAxis* y) {
    auto* quiet = new QScatterSeries;
    quiet->setName(QStringLiteral("Croisement à k̄"));
    quiet->setMarkerSize(6.0);
    quiet->setColor(Qt::white);
    quiet->setBorderColor(palette::secondReference);
    auto* marked = new QScatterSeries;
    marked->setName(QStringLiteral("Vitesse critique (engr. ≥ %1 %)")
                        .arg(100.0 * kCriticalMeshShare, 0, 'f', 0));
    marked->setMarkerSize(10.0);
    marked->setColor(palette::reference);
    marked->setBorderColor(Qt::black);
    for (const CampbellCrossing& c : d.crossings) {
        if (c.speedRpm > xMax) continue;
        (c.critical ? marked : quiet)->append(c.speedRpm, c.frequencyHz);
    }
    attachToAxes(chart, quiet, x, y);
    attachToAxes(chart, marked, x, y);
    for (const CampbellCrossing& c : d.crossings)
        if (c.critical && c.speedRpm <= xMax)
            addLabel(chart, QString::number(c.speedRpm, 'f', 0), c.speedRpm, c.frequencyHz,
                     Qt::black, x, y);
}

}  // namespace

CampbellDiagram campbellDiagram(const ModalAnalysis& a, const GearPairCase& c) {
    CampbellDiagram d;
    d.pinionTeeth = c.z1;
    d.caseSpeedRpm = c.inputSpeedRpm;
    if (!a.levelNames.source.empty())
        d.band =
            QStringLiteral("de %1 (bas de bande) à %2 (haut de bande)")
                .arg(QString::fromUtf8(a.levelNames.low), QString::fromUtf8(a.levelNames.high));
    for (std::size_t i = 0; i < a.mean.size() && i < a.single.size() && i < a.max.size(); ++i) {
        const NaturalMode& mode = a.mean[i];
        if (mode.rigidBody) continue;
        const double share = mode.strainShares[int(StrainSite::Mesh)];
        d.modes.push_back(
            {int(i) + 1, a.single[i].frequencyHz, mode.frequencyHz, a.max[i].frequencyHz, share,
             QString::fromStdString(modeNature(mode.strainShares, mode.kineticShares))});
    }
    for (const Crossing& x : a.crossings)
        d.crossings.push_back(
            {x.mode, x.order, x.speedRpm, a.mean[std::size_t(x.mode - 1)].frequencyHz, x.critical});
    return d;
}

QChart* makeCampbellChart(const CampbellDiagram& d) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("<center><b>Diagramme de Campbell</b><br><span "
                                   "style=\"font-size: 9pt;\">Fréquences non amorties des modes, "
                                   "%1, tirets à k̄ ; ordres d'engrènement f = j·z1·n/60"
                                   "</span></center>")
                        .arg(d.band));
    QFont font = chart->titleFont();
    font.setPointSizeF(12);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(kChartMargin, kChartMargin, 2 * kChartMargin, kChartMargin));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    // Frequencies up to a tenth above the highest band; speeds up to where the first order
    // reaches the top, so that every crossing of every order is on the chart.
    double top = 0.0;
    for (const CampbellMode& mode : d.modes) top = std::max(top, mode.maxHz);
    if (!(top > 0.0)) top = 1.0;
    auto* y = makeAxis(QStringLiteral("Fréquence [Hz]"), 1.1 * top, 8);
    const double teeth = d.pinionTeeth > 0.0 ? d.pinionTeeth : 1.0;
    auto* x = makeAxis(QStringLiteral("Vitesse d'entrée (pignon) [tr/min]"),
                       std::max(60.0 * y->max() / teeth, 1.1 * d.caseSpeedRpm), 10);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    const double xMax = x->max();

    for (const CampbellMode& mode : d.modes) addBand(chart, mode, xMax, x, y);
    for (int order = 1; order <= d.orderCount; ++order) {
        auto* ray = new QLineSeries;
        ray->setName(QStringLiteral("Ordre %1").arg(order));
        ray->append({{0.0, 0.0}, {xMax, order * teeth * xMax / 60.0}});
        ray->setPen(cosmeticPen(kOrderColours[(order - 1) % 4], 2.0));
        attachToAxes(chart, ray, x, y);
    }
    addCrossings(chart, d, xMax, x, y);
    if (d.caseSpeedRpm > 0.0) {
        auto* speed = new QLineSeries;
        speed->setName(QStringLiteral("Vitesse du cas : %1 tr/min")
                           .arg(QString::number(d.caseSpeedRpm, 'g', 6)));
        speed->append({{d.caseSpeedRpm, 0.0}, {d.caseSpeedRpm, y->max()}});
        speed->setPen(cosmeticPen(palette::secondReference, 1.2, Qt::DashLine));
        attachToAxes(chart, speed, x, y);
    }
    return chart;
}

}  // namespace kinevar
