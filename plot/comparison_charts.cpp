#include "plot/comparison_charts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "plot/axis_scale.h"
#include "plot/kv_chart_file.h"
#include "plot/palette.h"

namespace kinevar {
namespace {

// Row 0 holds the state before the start and the start-up force, left out as in a run's charts.
constexpr std::size_t kFirstRow = 1;
const double kRpmPerRadPerSecond = 30.0 / std::acos(-1.0);

QColor colourOf(std::size_t run) {
    return palette::compared[run % std::size(palette::compared)];
}

Samples scaled(const std::vector<double>& values, double factor) {
    auto out = std::make_shared<std::vector<double>>();
    for (std::size_t k = kFirstRow; k < values.size(); ++k) out->push_back(values[k] * factor);
    return out;
}

// Milliseconds unless the longest run lasts two seconds or more.
struct TimeScale {
    double factor = 1000.0;
    QString title = QStringLiteral("Temps [ms]");
    double end = 0.0;  // of the longest run, in this unit
};

TimeScale timeScale(const std::vector<RunPlot>& runs) {
    double end = 0.0;
    for (const RunPlot& run : runs)
        if (!run.results->displacement.time.empty())
            end = std::max(end, run.results->displacement.time.back());
    TimeScale scale;
    if (end >= 2.0) scale = {1.0, QStringLiteral("Temps [s]"), 0.0};
    scale.end = end > 0.0 ? end * scale.factor : 1.0;
    return scale;
}

void finish(CurveChart* chart, const TimeScale& time) {
    double end = time.end;
    const double step = niceStep(end, 10);
    if (const double round = std::round(end / step) * step; std::fabs(round - end) < 1e-6 * end)
        end = round;
    chart->setFullXRange({0.0, end});
    chart->finish();
}

// Which colour is which run, in full: a legend too long for its row is cut short.
QString subtitleOf(const ComparedBases& c) {
    return QStringLiteral(
               "Une couleur par calcul et ce qui distingue son cas du premier (référence) :\n") +
           c.colourKey +
           QStringLiteral(
               "\nLu dans les fichiers de résultats, arrondis à 7 décimales en unités SI.");
}

ChartPage* forcePage(const ComparedBases& c, const TimeScale& time) {
    auto* chart = new CurveChart(QStringLiteral("Force de contact dynamique comparée"), time.title,
                                 QStringLiteral("Force [N]"));
    chart->setSubtitle(subtitleOf(c));
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const RunResults& r = *c.runs[i].results;
        chart->addCurve(c.legends[i], scaled(r.acceleration.time, time.factor),
                        scaled(r.contactForce, 1.0), {colourOf(i), Qt::SolidLine, 1.3});
    }
    // One level when the static force is the same for all, else one per run in its colour.
    std::vector<double> forces;
    for (const RunPlot& run : c.runs)
        if (run.figures.staticForce) forces.push_back(*run.figures.staticForce);
    const bool same =
        forces.size() == c.runs.size() &&
        std::adjacent_find(forces.begin(), forces.end(), std::not_equal_to<>()) == forces.end();
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const auto& force = c.runs[i].figures.staticForce;
        if (!force) continue;
        const QString value = QString::number(*force, 'f', 1);
        if (same) {
            chart->addLevel(QStringLiteral("Force statique = %1 N").arg(value), *force,
                            {palette::reference, Qt::DashLine, 1.5});
            break;
        }
        chart->addLevel(QStringLiteral("Force statique, %1 = %2 N")
                            .arg(QString::fromStdString(c.comparison.names[i]), value),
                        *force, {colourOf(i), Qt::DashLine, 1.2});
    }
    finish(chart, time);
    return new ChartPage(QStringLiteral("force"), QStringLiteral("Force de contact"), {chart});
}

ChartPage* deflectionPage(const ComparedBases& c, const TimeScale& time) {
    auto* chart = new CurveChart(QStringLiteral("Déflexion d'engrènement comparée"), time.title,
                                 QStringLiteral("Déflexion δ [µm]"));
    chart->setSubtitle(subtitleOf(c));
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const RunPlot& run = c.runs[i];
        const auto radii = meshBaseRadii(*run.results, run.model ? &*run.model : nullptr);
        if (!radii) continue;
        chart->addCurve(c.legends[i], scaled(run.results->displacement.time, time.factor),
                        scaled(meshDeflection(*run.results, *radii), 1e6),
                        {colourOf(i), Qt::SolidLine, 1.3});
    }
    chart->addLevel(QStringLiteral("δ = 0 : perte de contact"), 0.0,
                    {palette::secondReference, Qt::DashLine, 1.5});
    finish(chart, time);
    return new ChartPage(QStringLiteral("deflexion"), QStringLiteral("Déflexion d'engrènement"),
                         {chart});
}

CurveChart* speedChart(const ComparedBases& c, const TimeScale& time, const QString& title,
                       int dof) {
    auto* chart = new CurveChart(title, time.title, QStringLiteral("Vitesse [tr/min]"));
    chart->setSubtitle(subtitleOf(c));
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const HistoryTable& v = c.runs[i].results->velocity;
        chart->addCurve(c.legends[i], scaled(v.time, time.factor),
                        scaled(v.values[std::size_t(dof)], kRpmPerRadPerSecond),
                        {colourOf(i), Qt::SolidLine, 1.3});
    }
    finish(chart, time);
    return chart;
}

std::vector<ChartPage*> runPages(const ComparedBases& c) {
    const TimeScale time = timeScale(c.runs);
    return {forcePage(c, time), deflectionPage(c, time),
            new ChartPage(QStringLiteral("vitesses"), QStringLiteral("Vitesses angulaires"),
                          {speedChart(c, time, QStringLiteral("Vitesse du pignon comparée"), 0),
                           speedChart(c, time, QStringLiteral("Vitesse de la roue comparée"), 1)})};
}

}  // namespace

std::vector<ChartPage*> makeComparisonPages(const ComparedBases& compared) {
    if (compared.kind == ComparedKind::Runs) return runPages(compared);
    return {new ChartPage(QStringLiteral("kv"), QStringLiteral("Facteur dynamique"),
                          makeKvChart(compared.sweeps), kKvExportHeight)};
}

}  // namespace kinevar
