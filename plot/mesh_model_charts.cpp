#include "plot/mesh_model_charts.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_model.h"
#include "plot/axis_scale.h"
#include "plot/palette.h"

namespace kinevar {
namespace {

constexpr int kSamples = 3001;  // 0.005 degree apart for a 35-tooth pinion: edges look upright

const double kDegreesPerRadian = 180.0 / std::acos(-1.0);

QString superscript(int exponent) {
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text;
    for (QChar c : QString::number(exponent))
        text += c == QLatin1Char('-') ? QStringLiteral("⁻") : QString(digits[c.digitValue()]);
    return text;
}

// [0, a round value above `highest`] on ticks that read well.
Range fromZero(double highest) {
    Range range{0.0, highest};
    range.step = niceRange(range.min, range.max, 6, 0.0);
    return range;
}

// What both angle charts share: the model, its rotation axis and the stiffness unit.
struct AngleScale {
    const GearPairCase& c;
    MeshModel model;
    bool periodic;
    QString xTitle;
    double end;      // [°]
    int exponent;    // stiffness in 10^exponent N/m
    Samples angles;  // [°]
    double scale() const { return std::pow(10.0, -exponent); }
    double pitch() const { return c.pitchAngle * kDegreesPerRadian; }
    // The first change from two pairs to one, where the pair ahead leaves (c - p), when the
    // contact ratio lies between 1 and 2.
    std::optional<double> pairLeaves() const {
        const double at = (c.contactAngle - c.pitchAngle) * kDegreesPerRadian;
        return at > 0.0 && at < pitch() ? std::optional(at) : std::nullopt;
    }
};

AngleScale angleScale(const GearPairCase& c) {
    AngleScale s{c, buildMeshModel(c), c.meshModel == MeshModelKind::Periodic, {}, 0.0, 0, {}};
    s.xTitle = s.periodic ? QStringLiteral("Rotation du pignon [°] (phase φ = θ1 modulo le pas p)")
                          : QStringLiteral("Angle d'engrènement (rotation du pignon) [°]");
    s.end = (s.periodic ? 2.0 : 1.5) * s.pitch();
    s.exponent = c.kMax > 0.0 ? int(std::floor(std::log10(c.kMax))) : 0;
    auto angles = std::make_shared<std::vector<double>>();
    for (int i = 0; i < kSamples; ++i) angles->push_back(s.end * i / (kSamples - 1));
    s.angles = angles;
    return s;
}

// A stiffness in the unit of the axis, for the legend.
QString stiffnessText(double value, const AngleScale& s) {
    return QString::number(value * s.scale(), 'f', 3);
}

// Where the classic model's contact starts and ends, or where the periodic model changes from
// two pairs to one and back.
void addContactMarkers(CurveChart* chart, const AngleScale& s, bool inLegend) {
    const LineStyle leaves{palette::secondReference, Qt::DashLine, 1.2};
    const LineStyle enters{palette::reference, Qt::DashLine, 1.2};
    if (!s.periodic) {
        chart->addMarker(QStringLiteral("Point primitif (fin de l'approche)"),
                         s.c.approachAngle * kDegreesPerRadian, leaves, inLegend);
        chart->addMarker(QStringLiteral("Fin de contact de la paire"),
                         s.c.contactAngle * kDegreesPerRadian, enters, inLegend);
        return;
    }
    if (const auto at = s.pairLeaves()) {
        chart->addMarker(QStringLiteral("φ = c − p : une paire sort"), *at, leaves, inLegend);
        chart->addMarker(QString(), *at + s.pitch(), leaves, false);
    }
    chart->addMarker(QStringLiteral("φ = 0 : une paire entre"), s.pitch(), enters, inLegend);
}

CurveChart* stiffnessChart(const AngleScale& s) {
    auto* chart = new CurveChart(QStringLiteral("Rigidité d'engrènement"), s.xTitle,
                                 QStringLiteral("k [10%1 N/m]").arg(superscript(s.exponent)));
    chart->setSubtitle(QString::fromStdString(describeMeshModel(s.model)));
    auto stiffness = std::make_shared<std::vector<double>>();
    for (double degrees : *s.angles)
        stiffness->push_back(workingStiffness(s.model, degrees / kDegreesPerRadian) * s.scale());
    chart->addCurve(QStringLiteral("k(φ), flancs actifs"), s.angles, stiffness,
                    {palette::pinion, Qt::SolidLine, 2.0});
    if (s.periodic) {
        const double mean = meanStiffness(s.model);
        chart->addLevel(QStringLiteral("k̄ = %1").arg(stiffnessText(mean, s)), mean * s.scale(),
                        {palette::reference, Qt::DashLine, 1.5});
        const double single = singleContactStiffness(s.model);
        chart->addLevel(QStringLiteral("ρ·kMax = %1").arg(stiffnessText(single, s)),
                        single * s.scale(), {palette::motor, Qt::DotLine, 1.2});
        chart->addLevel(QStringLiteral("kMax = %1").arg(stiffnessText(peakStiffness(s.model), s)),
                        peakStiffness(s.model) * s.scale(), {palette::load, Qt::DotLine, 1.2});
    }
    addContactMarkers(chart, s, true);
    chart->setFullYRange(fromZero(std::fmax(1.15 * peakStiffness(s.model) * s.scale(), 1e-9)));
    return chart;
}

CurveChart* frictionChart(const AngleScale& s) {
    const GearPairCase& c = s.c;
    auto* chart = new CurveChart(QStringLiteral("Coefficients de frottement des paires en contact"),
                                 s.xTitle, QStringLiteral("μ [–]"));
    chart->setSubtitle(QStringLiteral(
        "De μ1 (engagement) à μ2 (point primitif) puis μ3 (fin de contact), tracés tant que la "
        "paire est en contact"));
    const QString names[3] = {QStringLiteral("Paire 0 (un pas derrière)"),
                              QStringLiteral("Paire 1 (référence)"),
                              QStringLiteral("Paire 2 (un pas devant)")};
    const LineStyle styles[3] = {{palette::motor, Qt::SolidLine, 2.0},
                                 {palette::pinion, Qt::SolidLine, 2.0},
                                 {palette::wheel, Qt::DashLine, 2.0}};
    double highest = 0.0;
    for (int pair = 0; pair < 3; ++pair) {
        auto x = std::make_shared<std::vector<double>>();
        auto y = std::make_shared<std::vector<double>>();
        for (double degrees : *s.angles) {
            // The periodic model takes the friction at the phase, one mesh period after another.
            const double rotation = degrees / kDegreesPerRadian;
            const double meshAngle = s.periodic ? meshPhase(s.model.periodic, rotation) : rotation;
            const double ownAngle = meshAngle + (pair - 1) * c.pitchAngle;
            if (ownAngle < 0.0 || ownAngle > c.contactAngle) continue;  // pair out of contact
            double friction[3];
            c.frictionAtMesh(meshAngle, friction);
            if (!std::isfinite(friction[pair])) continue;
            x->push_back(degrees);
            y->push_back(friction[pair]);
            highest = std::fmax(highest, friction[pair]);
        }
        if (!x->empty()) chart->addCurve(names[pair], x, y, styles[pair]);
    }
    addContactMarkers(chart, s, false);  // named in the chart above
    chart->setFullYRange(fromZero(std::fmax(1.2 * highest, 0.1)));
    return chart;
}

// f(δ) from well inside the back flanks to a few static deflections on the working flanks.
CurveChart* clearanceChart(const GearPairCase& c, const MeshModel& model) {
    const bool periodic = model.kind == MeshModelKind::Periodic;
    // Where the back flanks start: the free play g (periodic) or 2 x backlash (classic).
    const double play = periodic ? model.periodic.freePlay : 2.0 * model.backlash;
    const double baseRadius = c.r1 * std::cos(c.alpha);
    const double staticDeflection =
        baseRadius > 0.0 && c.kMax > 0.0 ? c.motorTorqueSi / baseRadius / c.kMax : 0.0;
    double reach = std::fmax(0.5 * std::fabs(play), 3.0 * std::fabs(staticDeflection));
    if (!(reach > 0.0) || !std::isfinite(reach)) reach = 1e-5;
    const double from = -std::fmax(play, 0.0) - reach, to = reach;

    auto* chart = new CurveChart(
        QStringLiteral("Fonction de jeu f(δ) : force d'engrènement k·f(δ)"),
        QStringLiteral("Déflexion d'engrènement δ [µm]"), QStringLiteral("f(δ) [µm]"));
    chart->setSubtitle(
        periodic ? QStringLiteral("Flancs actifs pour δ ≥ 0, libres dans le jeu −g ≤ δ < 0, "
                                  "flancs arrière au-delà avec la force k·(δ + g) : une force "
                                  "qui rappelle toujours")
                 : QStringLiteral("Libre dans le jeu, puis raideur −kMax sur les flancs arrière : "
                                  "f = −δ, la force y écarte encore les dentures (divergence)"));
    auto x = std::make_shared<std::vector<double>>();
    auto y = std::make_shared<std::vector<double>>();
    for (int i = 0; i < kSamples; ++i) {
        const double deflection = from + (to - from) * i / (kSamples - 1);
        x->push_back(deflection * 1e6);
        y->push_back(clearanceFunction(model, deflection) * 1e6);
    }
    chart->addCurve(QStringLiteral("f(δ)"), x, y, {palette::pinion, Qt::SolidLine, 2.0});
    chart->addMarker(QStringLiteral("δ = 0 : perte de contact"), 0.0,
                     {palette::secondReference, Qt::DashLine, 1.2});
    if (play > 0.0)
        chart->addMarker(QStringLiteral("δ = %1 = −%2 µm : flancs arrière")
                             .arg(periodic ? QStringLiteral("−g") : QStringLiteral("−2 × jeu"),
                                  QString::number(play * 1e6, 'f', 1)),
                         -play * 1e6, {palette::reference, Qt::DashLine, 1.2});
    chart->setFullXRange({x->front(), x->back()});
    return chart;
}

}  // namespace

std::vector<CurveChart*> meshModelCharts(const GearPairCase& c) {
    const AngleScale scale = angleScale(c);
    std::vector<CurveChart*> charts = {stiffnessChart(scale), frictionChart(scale)};
    for (CurveChart* chart : charts) {
        chart->setFullXRange({0.0, scale.end});
        chart->finish();
    }
    charts.push_back(clearanceChart(c, scale.model));
    charts.back()->finish();
    return charts;
}

}  // namespace kinevar
