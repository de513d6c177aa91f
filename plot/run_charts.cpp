#include "plot/run_charts.h"

#include <cmath>

#include "mesh/mesh_law.h"
#include "model/units.h"
#include "plot/axis_scale.h"
#include "plot/harmonic_charts.h"
#include "plot/load_sharing_charts.h"
#include "plot/mesh_model_charts.h"
#include "plot/palette.h"
#include "report/run_load_sharing.h"
#include "report/summary_report.h"

namespace kinevar {
namespace {

// Every curve starts at row 1: row 0 holds the state before the start (displacements) and the
// start-up force, which the key figures leave out too.
constexpr std::size_t kFirstRow = 1;

const double kRpmPerRadPerSecond = revolutionsPerMinute(1.0);

// Time in the unit that suits the run's length.
struct TimeScale {
    double factor;
    QString title;
};

TimeScale timeScale(const RunResults& r) {
    const double end = r.displacement.time.empty() ? 0.0 : r.displacement.time.back();
    if (end < 2.0) return {1000.0, QStringLiteral("Temps [ms]")};
    return {1.0, QStringLiteral("Temps [s]")};
}

Samples scaled(const std::vector<double>& values, double factor) {
    auto out = std::make_shared<std::vector<double>>();
    if (values.size() > kFirstRow) {
        out->reserve(values.size() - kFirstRow);
        for (std::size_t k = kFirstRow; k < values.size(); ++k) out->push_back(values[k] * factor);
    }
    return out;
}

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// Time charts start at t = 0 and end with their table; an end that misses a round value only by
// the rounding of the accumulated time is put on it, so that its tick shows.
void finishTimeChart(CurveChart* chart, const std::vector<double>& time, const TimeScale& scale) {
    double end = time.empty() ? 1.0 : time.back() * scale.factor;
    const double step = niceStep(end, 10);
    if (const double round = std::round(end / step) * step; std::fabs(round - end) < 1e-6 * end)
        end = round;
    chart->setFullXRange({0.0, end});
    chart->finish();
}

ChartPage* forcePage(const RunPlot& run, const TimeScale& time) {
    const RunResults& r = *run.results;
    auto* chart = new CurveChart(QStringLiteral("Force de contact dynamique"), time.title,
                                 QStringLiteral("Force [N]"));
    chart->setSubtitle(QStringLiteral("Effort entre les dentures le long de la ligne d'action"));
    chart->addCurve(QStringLiteral("Force de contact"), scaled(r.acceleration.time, time.factor),
                    scaled(r.contactForce, 1.0), {palette::force});
    if (run.figures.staticForce)
        chart->addLevel(QStringLiteral("Force statique = couple moteur / rayon de base = %1 N")
                            .arg(number(*run.figures.staticForce, 1)),
                        *run.figures.staticForce, {palette::reference, Qt::DashLine, 1.5});
    finishTimeChart(chart, r.acceleration.time, time);
    return new ChartPage(QStringLiteral("force"), QStringLiteral("Force de contact"), {chart});
}

ChartPage* deflectionPage(const RunPlot& run, const TimeScale& time, const BaseRadii& radii) {
    const RunResults& r = *run.results;
    auto* chart =
        new CurveChart(QStringLiteral("Déflexion d'engrènement (erreur de transmission dynamique)"),
                       time.title, QStringLiteral("Déflexion δ [µm]"));
    chart->setSubtitle(QStringLiteral(
        "δ = rb1·θ1 + rb2·θ2 + X pignon − X roue, le long de la ligne d'action ; δ < 0 : les "
        "flancs actifs ne se touchent plus"));
    chart->addCurve(QStringLiteral("Déflexion δ"), scaled(r.displacement.time, time.factor),
                    scaled(meshDeflection(r, radii), 1e6), {palette::pinion});
    // The mesh is stiff for δ >= 0, free inside the play and stiff again on the back flanks
    // beyond it: the free play g along the line of action for a phase-based law, twice the
    // backlash for the classic one.
    const bool periodic = isPhaseBased(r.summary.meshModel);
    const double backFlanks = periodic ? -meshSummaryValue(r.summary, "g").value_or(0.0) * 1000.0
                                       : -2.0 * r.summary.backlashMm * 1000.0;
    chart->addLevel(QStringLiteral("δ = 0 : perte de contact"), 0.0,
                    {palette::secondReference, Qt::DashLine, 1.5});
    chart->addLevel(QStringLiteral("δ = %1 = %2 µm : flancs arrière")
                        .arg(periodic ? QStringLiteral("−g") : QStringLiteral("−2 × jeu"),
                             number(backFlanks, 1)),
                    backFlanks, {palette::reference, Qt::DashLine, 1.5});
    finishTimeChart(chart, r.displacement.time, time);
    return new ChartPage(QStringLiteral("deflexion"), QStringLiteral("Déflexion d'engrènement"),
                         {chart});
}

// The two bodies of one shaft: a gear and what drives it or what it drives.
struct ShaftSpeeds {
    QString title;
    QString subtitle;
    int gearDof;
    QString gearName;
    QColor gearColor;
    int endDof;
    QString endName;
    QColor endColor;
    std::optional<double> nominalRpm;
};

CurveChart* speedChart(const RunPlot& run, const TimeScale& time, const ShaftSpeeds& shaft) {
    const HistoryTable& v = run.results->velocity;
    auto* chart = new CurveChart(shaft.title, time.title, QStringLiteral("Vitesse [tr/min]"));
    chart->setSubtitle(shaft.subtitle);
    const Samples t = scaled(v.time, time.factor);
    chart->addCurve(shaft.gearName, t,
                    scaled(v.values[std::size_t(shaft.gearDof)], kRpmPerRadPerSecond),
                    {shaft.gearColor});
    chart->addCurve(shaft.endName, t,
                    scaled(v.values[std::size_t(shaft.endDof)], kRpmPerRadPerSecond),
                    {shaft.endColor, Qt::SolidLine, 1.2});
    if (shaft.nominalRpm)
        chart->addLevel(
            QStringLiteral("Vitesse nominale : %1 tr/min").arg(number(*shaft.nominalRpm, 1)),
            *shaft.nominalRpm, {palette::reference, Qt::DashLine, 1.2});
    finishTimeChart(chart, v.time, time);
    return chart;
}

ChartPage* speedPage(const RunPlot& run, const TimeScale& time) {
    std::optional<double> input, output;
    if (run.model) {
        const GearPairCase& c = run.model->gearCase();
        input = c.inputSpeedRpm;
        output = -*input * c.z1 / c.z2;  // the wheel turns back
    }
    const ShaftSpeeds inputShaft{QStringLiteral("Vitesses angulaires, arbre d'entrée"),
                                 QStringLiteral("Le moteur entraîne le pignon à travers l'arbre 1"),
                                 0,
                                 QStringLiteral("Pignon"),
                                 palette::pinion,
                                 2,
                                 QStringLiteral("Moteur"),
                                 palette::motor,
                                 input};
    const ShaftSpeeds outputShaft{
        QStringLiteral("Vitesses angulaires, arbre de sortie"),
        QStringLiteral("La roue entraîne la charge à travers l'arbre 2, en sens inverse du "
                       "pignon : vitesses négatives"),
        1,
        QStringLiteral("Roue"),
        palette::wheel,
        3,
        QStringLiteral("Charge"),
        palette::load,
        output};
    return new ChartPage(QStringLiteral("vitesses"), QStringLiteral("Vitesses angulaires"),
                         {speedChart(run, time, inputShaft), speedChart(run, time, outputShaft)});
}

ChartPage* lateralPage(const RunPlot& run, const TimeScale& time) {
    const HistoryTable& x = run.results->displacement;
    auto* chart = new CurveChart(QStringLiteral("Déplacements latéraux des roues"), time.title,
                                 QStringLiteral("Déplacement [µm]"));
    chart->setSubtitle(QStringLiteral(
        "Flexion des arbres au droit des roues : X le long de la ligne d'action, Y en travers"));
    const Samples t = scaled(x.time, time.factor);
    chart->addCurve(QStringLiteral("X pignon"), t, scaled(x.values[4], 1e6), {palette::pinion});
    chart->addCurve(QStringLiteral("X roue"), t, scaled(x.values[5], 1e6), {palette::wheel});
    chart->addCurve(QStringLiteral("Y pignon"), t, scaled(x.values[6], 1e6),
                    {palette::pinionLight, Qt::SolidLine, 1.0});
    chart->addCurve(QStringLiteral("Y roue"), t, scaled(x.values[7], 1e6),
                    {palette::wheelLight, Qt::SolidLine, 1.0});
    finishTimeChart(chart, x.time, time);
    return new ChartPage(QStringLiteral("lateral"), QStringLiteral("Déplacements latéraux"),
                         {chart});
}

RunChart available(ChartPage* page) {
    return {page->fileSuffix(), page->title(), page, {}};
}

// The tooth-geometry model's load sharing, from the run and its law; no chart for the other
// models, which have no pairs of their own.
std::optional<RunChart> loadSharingChart(const RunPlot& run, const TimeScale& time) {
    const QString suffix = QStringLiteral("partage_charge"),
                  title = QStringLiteral("Partage de charge");
    if (!run.model) {
        if (run.results->summary.meshModel != MeshModelKind::Geometric) return std::nullopt;
        return RunChart{suffix, title, nullptr,
                        QStringLiteral("Le partage de charge entre les paires de dents demande le "
                                       "cas du calcul, que les fichiers de résultats ne "
                                       "contiennent pas.")};
    }
    if (run.model->meshModel() != MeshModelKind::Geometric) return std::nullopt;
    const std::optional<RunLoadSharing> sharing = runLoadSharing(*run.results, *run.model);
    if (!sharing)
        return RunChart{suffix, title, nullptr,
                        QStringLiteral("Les dentures du cas ne donnent aucune paire en contact.")};
    const GearPairCase& c = run.model->gearCase();
    const double meshPeriod = 60.0 / (c.pinionTeeth * c.inputSpeedRpm);
    const double contactRatio =
        std::get<GeometricLaw>(run.model->law()).teeth()->path().contactRatio;
    return available(new ChartPage(
        suffix, title,
        loadSharingCharts(*sharing, time.factor, time.title, meshPeriod, contactRatio)));
}

// Charts of saved files say that they show the files' rounded values: on the deflection, 0.1 um
// steps of the lateral displacements can hide the transmission error of a steady state.
void noteRoundedFiles(const std::vector<RunChart>& charts) {
    const QString note = QStringLiteral(
        "Lu dans les fichiers de résultats, arrondis à 7 décimales en unités SI (déplacements "
        "latéraux à 0.1 µm près) ; « kinevar-cli run --plot » et la fenêtre tracent le calcul "
        "lui-même.");
    for (const RunChart& chart : charts) {
        if (!chart.page || chart.fileSuffix == QLatin1String("engrenement")) continue;
        for (ChartView* view : chart.page->views()) {
            auto* curves = static_cast<CurveChart*>(view->chart());
            curves->setSubtitle(curves->subtitle().isEmpty()
                                    ? note
                                    : curves->subtitle() + QLatin1Char('\n') + note);
        }
    }
}

}  // namespace

std::vector<RunChart> makeRunCharts(const RunPlot& run) {
    const TimeScale time = timeScale(*run.results);
    const DerivedModel* model = run.model ? &*run.model : nullptr;
    std::vector<RunChart> charts;
    charts.push_back(available(forcePage(run, time)));
    if (const auto radii = meshBaseRadii(*run.results, model))
        charts.push_back(available(deflectionPage(run, time, *radii)));
    else
        charts.push_back({QStringLiteral("deflexion"), QStringLiteral("Déflexion d'engrènement"),
                          nullptr,
                          QStringLiteral("Les rayons primitifs de fonctionnement sont ceux de tête "
                                         "(rapport de conduite nul) : le sommaire ne donne pas les "
                                         "rayons de base, il faut le cas du calcul.")});
    charts.push_back(available(speedPage(run, time)));
    charts.push_back(available(lateralPage(run, time)));
    if (model)
        charts.push_back(available(new ChartPage(QStringLiteral("engrenement"),
                                                 QStringLiteral("Modèle d'engrènement"),
                                                 meshModelCharts(*model))));
    else
        charts.push_back({QStringLiteral("engrenement"), QStringLiteral("Modèle d'engrènement"),
                          nullptr,
                          QStringLiteral("Le modèle d'engrènement demande le cas du calcul, que "
                                         "les fichiers de résultats ne contiennent pas.")});
    if (std::optional<RunChart> sharing = loadSharingChart(run, time)) charts.push_back(*sharing);
    if (run.figures.steady)
        charts.push_back(available(new ChartPage(
            QStringLiteral("spectre"), QStringLiteral("Spectres"), spectrumCharts(run.figures))));
    else
        charts.push_back({QStringLiteral("spectre"), QStringLiteral("Spectres"), nullptr,
                          QString::fromStdString(run.figures.noSteadyReason) +
                              QStringLiteral(" Pas de spectre sans régime établi.")});
    if (run.results->fromFiles) noteRoundedFiles(charts);
    return charts;
}

}  // namespace kinevar
