#include "plot/tooth_mesh_charts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/units.h"
#include "plot/axis_scale.h"
#include "plot/chart_style.h"
#include "plot/palette.h"
#include "teeth/contact_path.h"
#include "teeth/transmission_error.h"

namespace kinevar {
namespace {

constexpr int kPeriods = 2;
constexpr int kSamplesPerPeriod = 600;  // along each stretch of phases, in proportion
constexpr int kMapTorques = 48;         // torques from no load to the largest, besides the reports'
constexpr double kMm = 1000.0, kUm = 1e6;

const QString kRotationTitle = QStringLiteral("Rotation du pignon θ1 / p [périodes d'engrènement]");

// N/m per mm of width and per µm, the unit of ISO 6336-1's c′ and c_γα.
double perWidth(double stiffness, double width) {
    return stiffness / (width * kMm) * 1e-6;
}

QColor colourOf(std::size_t index) {
    return palette::compared[index % std::size(palette::compared)];
}

// [0, a round value above `highest`] on ticks that read well.
Range fromZero(double highest) {
    Range range{0.0, highest};
    range.step = niceRange(range.min, range.max, 6, 0.0);
    return range;
}

// A phase of the drawing: the pinion's rotation in periods, the phase within the period and the
// pairs 0 .. pairs - 1 in contact there. The ends of each stretch are both drawn, the one-sided
// limits of the steps, so that a change of contact is an upright edge.
struct PhasePoint {
    double periods = 0.0;
    double phase = 0.0;
    int period = 0;
    int pairs = 0;
};

std::vector<PhasePoint> phasePoints(const teeth::ContactPath& path) {
    std::vector<PhasePoint> points;
    for (int period = 0; period < kPeriods; ++period)
        for (const teeth::PhaseStretch& stretch : teeth::phaseStretches(path)) {
            if (!(stretch.to > stretch.from)) continue;
            const int n = std::max(
                2,
                int(std::ceil(kSamplesPerPeriod * (stretch.to - stretch.from) / path.pitchAngle)));
            for (int j = 0; j <= n; ++j) {
                const double phase = stretch.from + (stretch.to - stretch.from) * j / n;
                points.push_back({period + phase / path.pitchAngle, phase, period, stretch.pairs});
            }
        }
    return points;
}

struct Curve {
    std::shared_ptr<std::vector<double>> x = std::make_shared<std::vector<double>>();
    std::shared_ptr<std::vector<double>> y = std::make_shared<std::vector<double>>();
};

// Per tooth pair, keyed by the period it entered in (pair i at period k entered at k - i): its
// value at each phase it is in contact, from `valueOfPair(point, i)`.
template <class ValueOfPair>
std::map<int, Curve> followPairs(const std::vector<PhasePoint>& points, ValueOfPair valueOfPair) {
    std::map<int, Curve> pairs;
    for (const PhasePoint& point : points)
        for (int i = 0; i < point.pairs; ++i) {
            const double value = valueOfPair(point, i);
            if (!std::isfinite(value)) continue;
            Curve& curve = pairs[point.period - i];
            curve.x->push_back(point.periods);
            curve.y->push_back(value);
        }
    return pairs;
}

// Draws the pairs' curves in one style, the first named `name`, the others out of the legend.
void addPairCurves(CurveChart* chart, const std::map<int, Curve>& pairs, const QString& name,
                   const LineStyle& style) {
    bool first = true;
    for (const auto& [entered, curve] : pairs) {
        if (curve.x->size() < 2) continue;
        chart->addCurve(first ? name : QString(), curve.x, curve.y, style);
        if (!first) hideFromLegend(chart, chart->series().back());
        first = false;
    }
}

bool samePitch(const std::vector<NamedMeshReport>& meshes) {
    for (const NamedMeshReport& mesh : meshes)
        if (mesh.report->law.path().pitchAngle != meshes.front().report->law.path().pitchAngle)
            return false;
    return true;
}

// Two periods on the bottom axis, and the rotation in degrees along the top when every mesh has
// the same pitch.
void finishOverPeriods(CurveChart* chart, const std::vector<NamedMeshReport>& meshes) {
    if (samePitch(meshes))
        chart->addTopAxis(QStringLiteral("Rotation du pignon θ1 [°]"),
                          meshes.front().report->law.path().pitchAngle * 180.0 / kPi);
    chart->setFullXRange({0.0, double(kPeriods), 0.25});
    chart->finish();
}

// Where a pair enters (whole periods) and where one leaves, for a single mesh.
void addContactMarkers(CurveChart* chart, const teeth::ContactPath& path) {
    const double leaves = teeth::pairLeavesAt(path) / path.pitchAngle;
    for (int period = 0; period <= kPeriods; ++period) {
        chart->addMarker(period == 0 ? QStringLiteral("ξ_A : une paire entre") : QString(), period,
                         {palette::secondReference, Qt::DashLine, 1.0}, period == 0);
        if (period < kPeriods && leaves > 0.0)
            chart->addMarker(period == 0 ? QStringLiteral("ξ_E : une paire sort") : QString(),
                             period + leaves, {palette::reference, Qt::DashLine, 1.0}, period == 0);
    }
}

QString torqueText(const MeshTorque& torque) {
    return QStringLiteral("%1 N·m (%2 %)")
        .arg(QString::number(torque.torque, 'g', 4), QString::number(torque.percent, 'g', 4));
}

// A curve to draw at one torque of one mesh, under its legend name.
struct LoadedCurve {
    QString name;
    const MeshReport* report;
    const MeshTorque* torque;
    QColor colour;
};

// Relief leaves its largest gaps at the tips, the ends of the path.
bool hasRelief(const MeshReport& report) {
    const teeth::ContactPath& path = report.law.path();
    return report.law.gapAlongPath(path.start) > 0.0 || report.law.gapAlongPath(path.end) > 0.0;
}

// A single mesh: each of its torques; a family: each mesh at its reference torque.
std::vector<LoadedCurve> loadedCurves(const std::vector<NamedMeshReport>& meshes) {
    std::vector<LoadedCurve> curves;
    if (meshes.size() == 1) {
        const MeshReport& report = *meshes.front().report;
        for (std::size_t t = 0; t < report.torques.size(); ++t)
            curves.push_back(
                {torqueText(report.torques[t]), &report, &report.torques[t], colourOf(t)});
        return curves;
    }
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const int t = referenceTorqueIndex(*meshes[m].report);
        if (t >= 0)
            curves.push_back(
                {meshes[m].name, meshes[m].report, &meshes[m].report->torques[t], colourOf(m)});
    }
    return curves;
}

// What a family's loaded chart is drawn at.
QString referenceText(const std::vector<NamedMeshReport>& meshes) {
    const int t = referenceTorqueIndex(*meshes.front().report);
    if (meshes.size() == 1 || t < 0) return {};
    return QStringLiteral(" ; chaque courbe au couple de %1 % du couple moteur")
        .arg(QString::number(meshes.front().report->torques[t].percent, 'g', 4));
}

}  // namespace

int referenceTorqueIndex(const MeshReport& report) {
    int best = -1;
    for (std::size_t t = 0; t < report.torques.size(); ++t)
        if (best < 0 || std::fabs(report.torques[t].percent - 100.0) <
                            std::fabs(report.torques[best].percent - 100.0))
            best = int(t);
    return best;
}

CurveChart* meshStiffnessChart(const std::vector<NamedMeshReport>& meshes) {
    auto* chart = new CurveChart(QStringLiteral("Raideur d'engrènement"), kRotationTitle,
                                 QStringLiteral("Raideur [N/(mm·µm)]"));
    const MeshReport& first = *meshes.front().report;
    chart->setSubtitle(
        QStringLiteral("Raideur à vide k_m, somme des raideurs des paires en "
                       "contact, et raideur k_paire de chaque paire le long de sa "
                       "ligne d'action (corps de roue compris), par unité de largeur"));
    double highest = 0.0;
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const MeshReport& report = *meshes[m].report;
        const std::vector<PhasePoint> points = phasePoints(report.law.path());
        Curve mesh;
        for (const PhasePoint& point : points) {
            mesh.x->push_back(point.periods);
            mesh.y->push_back(
                perWidth(report.law.stiffnessOfPairs(point.phase, point.pairs), report.width));
        }
        const QString name = meshes.size() == 1 ? QStringLiteral("k_m")
                                                : QStringLiteral("k_m, %1").arg(meshes[m].name);
        chart->addCurve(name, mesh.x, mesh.y,
                        {meshes.size() == 1 ? palette::pinion : colourOf(m), Qt::SolidLine, 2.0});
        highest = std::fmax(highest, perWidth(report.tvms.max, report.width));
    }
    const std::vector<PhasePoint> points = phasePoints(first.law.path());
    addPairCurves(
        chart,
        followPairs(points,
                    [&first](const PhasePoint& point, int i) {
                        return perWidth(first.law.pairStiffness(point.phase, i), first.width);
                    }),
        meshes.size() == 1 ? QStringLiteral("k_paire")
                           : QStringLiteral("k_paire, %1").arg(meshes.front().name),
        {meshes.size() == 1 ? palette::pinionLight : palette::secondReference, Qt::DashLine, 1.5});
    chart->addLevel(QStringLiteral("c′ ISO = %1").arg(first.iso.singleStiffness, 0, 'f', 2),
                    first.iso.singleStiffness, {palette::reference, Qt::DotLine, 1.5});
    chart->addLevel(QStringLiteral("c_γα ISO = %1").arg(first.iso.meshStiffness, 0, 'f', 2),
                    first.iso.meshStiffness, {palette::load, Qt::DotLine, 1.5});
    if (meshes.size() == 1) addContactMarkers(chart, first.law.path());
    highest = std::fmax(highest, std::fmax(first.iso.singleStiffness, first.iso.meshStiffness));
    chart->setFullYRange(fromZero(std::fmax(1.15 * highest, 1e-9)));
    finishOverPeriods(chart, meshes);
    return chart;
}

CurveChart* transmissionErrorChart(const std::vector<NamedMeshReport>& meshes) {
    auto* chart = new CurveChart(QStringLiteral("Erreur de transmission statique"), kRotationTitle,
                                 QStringLiteral("δ_s [µm]"));
    QString subtitle = QStringLiteral(
        "Rapprochement δ_s des dentures le long de la ligne d'action sous la charge statique, "
        "écarts de correction compris ; crête à crête : ");
    QStringList peaks;
    for (const LoadedCurve& loaded : loadedCurves(meshes)) {
        const MeshReport& report = *loaded.report;
        const double load = loaded.torque->error.load;
        Curve curve;
        for (const PhasePoint& point : phasePoints(report.law.path())) {
            if (point.pairs <= 0) continue;  // a contact ratio below 1 leaves phases unloaded
            const double deflection =
                teeth::staticContactOfPairs(report.law, point.phase, point.pairs, load).deflection;
            curve.x->push_back(point.periods);
            curve.y->push_back(deflection * kUm);
        }
        chart->addCurve(loaded.name, curve.x, curve.y, {loaded.colour, Qt::SolidLine, 2.0});
        peaks << QStringLiteral("%1 µm").arg(loaded.torque->error.peakToPeak * kUm, 0, 'f', 3);
    }
    chart->setSubtitle(subtitle + peaks.join(QStringLiteral(", ")) + referenceText(meshes));
    if (meshes.size() == 1) addContactMarkers(chart, meshes.front().report->law.path());
    finishOverPeriods(chart, meshes);
    return chart;
}

CurveChart* loadSharingChart(const std::vector<NamedMeshReport>& meshes) {
    auto* chart = new CurveChart(QStringLiteral("Partage de la charge entre les paires"),
                                 kRotationTitle, QStringLiteral("Part de la charge statique [–]"));
    chart->setSubtitle(QStringLiteral("Chaque paire suivie de son entrée (ξ_A) à sa sortie (ξ_E) ; "
                                      "une paire dont l'écart de correction dépasse le "
                                      "rapprochement ne porte rien") +
                       referenceText(meshes));
    std::vector<LoadedCurve> loadedOnes = loadedCurves(meshes);
    // Without relief the shares are k_i / k_m at every load: one set of curves says it all.
    if (meshes.size() == 1 && !hasRelief(*meshes.front().report) && !loadedOnes.empty()) {
        const int t = referenceTorqueIndex(*meshes.front().report);
        LoadedCurve any = loadedOnes[std::size_t(t)];
        any.colour = colourOf(0);
        any.name = QStringLiteral("Tous les couples (sans correction, le partage n'en dépend pas)");
        loadedOnes = {any};
    }
    for (const LoadedCurve& loaded : loadedOnes) {
        const MeshReport& report = *loaded.report;
        const double load = loaded.torque->error.load;
        if (!(load > 0.0)) continue;  // no load to share
        const auto shares =
            followPairs(phasePoints(report.law.path()), [&](const PhasePoint& point, int i) {
                return teeth::staticContactOfPairs(report.law, point.phase, point.pairs, load)
                           .loads[std::size_t(i)] /
                       load;
            });
        addPairCurves(chart, shares, loaded.name, {loaded.colour, Qt::SolidLine, 2.0});
    }
    if (meshes.size() == 1) addContactMarkers(chart, meshes.front().report->law.path());
    chart->setFullYRange({0.0, 1.1, 0.1});
    finishOverPeriods(chart, meshes);
    return chart;
}

CurveChart* reliefMapChart(const std::vector<NamedMeshReport>& meshes) {
    auto* chart = new CurveChart(
        QStringLiteral("Carte de correction : erreur de transmission selon le couple"),
        QStringLiteral("Couple moteur T1 [N·m]"),
        QStringLiteral("Erreur de transmission statique crête à crête [µm]"));
    chart->setSubtitle(QStringLiteral(
        "La correction qui convient rend l'erreur la plus petite aux couples de service ; "
        "une correction longue et linéaire l'annule près du couple où la flèche d'une paire "
        "seule égale son amplitude"));
    double largest = 0.0, motorTorque = 0.0;
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const MeshReport& report = *meshes[m].report;
        std::vector<double> torques;
        double top = 0.0;
        for (const MeshTorque& t : report.torques) {
            torques.push_back(t.torque);
            top = std::fmax(top, t.torque);
            if (t.percent > 0.0 && motorTorque == 0.0) motorTorque = t.torque * 100.0 / t.percent;
        }
        for (int j = 0; j <= kMapTorques; ++j) torques.push_back(top * j / kMapTorques);
        std::sort(torques.begin(), torques.end());
        torques.erase(std::unique(torques.begin(), torques.end()), torques.end());
        Curve curve;
        for (double torque : torques) {
            const double load = teeth::normalLoad(report.law.path(), torque);
            curve.x->push_back(torque);
            curve.y->push_back(teeth::transmissionError(report.law, load).peakToPeak * kUm);
        }
        chart->addCurve(meshes[m].name.isEmpty() ? QStringLiteral("Crête à crête") : meshes[m].name,
                        curve.x, curve.y, {colourOf(m), Qt::SolidLine, 2.0});
        largest = std::fmax(largest, top);
    }
    if (motorTorque > 0.0)
        chart->addMarker(QStringLiteral("Couple moteur du cas = %1 N·m")
                             .arg(QString::number(motorTorque, 'g', 4)),
                         motorTorque, {palette::secondReference, Qt::DashLine, 1.2});
    chart->setFullXRange(fromZero(std::fmax(largest, 1e-9)));
    chart->finish();
    return chart;
}

}  // namespace kinevar
