#include "plot/mesh_model_charts.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_law.h"
#include "model/units.h"
#include "plot/axis_scale.h"
#include "plot/palette.h"

namespace kinevar {
namespace {

constexpr int kSamples = 3001;  // 0.005 degree apart for a 35-tooth pinion: edges look upright

const double kDegreesPerRadian = 180.0 / kPi;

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

// What both angle charts share: the law's chart data, the rotation axis and the stiffness unit.
struct AngleScale {
    const DerivedModel& model;
    MeshLawChart data;
    QString xTitle;
    double end;      // [°]
    int exponent;    // stiffness in 10^exponent N/m
    Samples angles;  // [°]
    double scale() const { return std::pow(10.0, -exponent); }
};

AngleScale angleScale(const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    AngleScale s{model, meshLawChart(model.law(), model.staticForce(), kSamples), {}, 0.0, 0, {}};
    s.xTitle = s.data.phaseBased
                   ? QStringLiteral("Rotation du pignon [°] (phase φ = θ1 modulo le pas p)")
                   : QStringLiteral("Angle d'engrènement (rotation du pignon) [°]");
    s.end = s.data.rotationEnd * kDegreesPerRadian;
    s.exponent = c.kMax > 0.0 ? int(std::floor(std::log10(c.kMax))) : 0;
    auto angles = std::make_shared<std::vector<double>>();
    for (double rotation : s.data.rotation) angles->push_back(rotation * kDegreesPerRadian);
    s.angles = angles;
    return s;
}

// A stiffness in the unit of the axis, for the legend.
QString stiffnessText(double value, const AngleScale& s) {
    return QString::number(value * s.scale(), 'f', 3);
}

// Where the contact changes, as the law marks it; a mark repeated is named once.
void addContactMarkers(CurveChart* chart, const AngleScale& s, bool inLegend) {
    const LineStyle leaves{palette::secondReference, Qt::DashLine, 1.2};
    const LineStyle enters{palette::reference, Qt::DashLine, 1.2};
    bool named[4] = {false, false, false, false};
    for (const ChartMark& mark : s.data.marks) {
        QString name;
        switch (mark.mark) {
            case ContactMark::PairEnters:
                name = QStringLiteral("φ = 0 : une paire entre");
                break;
            case ContactMark::PairLeaves:
                name = QStringLiteral("φ = c − p : une paire sort");
                break;
            case ContactMark::PitchPoint:
                name = QStringLiteral("Point primitif (fin de l'approche)");
                break;
            case ContactMark::ContactEnds:
                name = QStringLiteral("Fin de contact de la paire");
                break;
        }
        bool& seen = named[int(mark.mark)];
        const bool entering =
            mark.mark == ContactMark::PairEnters || mark.mark == ContactMark::ContactEnds;
        chart->addMarker(seen ? QString() : name, mark.angle * kDegreesPerRadian,
                         entering ? enters : leaves, inLegend && !seen);
        seen = true;
    }
}

CurveChart* stiffnessChart(const AngleScale& s) {
    auto* chart = new CurveChart(QStringLiteral("Rigidité d'engrènement"), s.xTitle,
                                 QStringLiteral("k [10%1 N/m]").arg(superscript(s.exponent)));
    chart->setSubtitle(QString::fromStdString(describeMeshLaw(s.model.law())));
    auto stiffness = std::make_shared<std::vector<double>>();
    for (double k : s.data.stiffness) stiffness->push_back(k * s.scale());
    chart->addCurve(QStringLiteral("k(φ), flancs actifs"), s.angles, stiffness,
                    {palette::pinion, Qt::SolidLine, 2.0});
    const LineStyle levelStyles[3] = {{palette::reference, Qt::DashLine, 1.5},
                                      {palette::motor, Qt::DotLine, 1.2},
                                      {palette::load, Qt::DotLine, 1.2}};
    for (std::size_t i = 0; i < s.data.levels.size(); ++i) {
        const ChartLevel& level = s.data.levels[i];
        chart->addLevel(QStringLiteral("%1 = %2").arg(QString::fromStdString(level.name),
                                                      stiffnessText(level.value, s)),
                        level.value * s.scale(), levelStyles[std::min<std::size_t>(i, 2)]);
    }
    addContactMarkers(chart, s, true);
    const double peak = meshStiffnessLevels(s.model.law()).max;
    chart->setFullYRange(fromZero(std::fmax(1.15 * peak * s.scale(), 1e-9)));
    return chart;
}

CurveChart* frictionChart(const AngleScale& s) {
    const GearPairCase& c = s.model.gearCase();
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
        for (std::size_t i = 0; i < s.data.rotation.size(); ++i) {
            // The friction at the angle the law reads: a phase-based law's repeats every period.
            const double meshAngle = s.data.meshAngle[i];
            const double ownAngle = meshAngle + (pair - 1) * c.pitchAngle;
            if (ownAngle < 0.0 || ownAngle > c.contactAngle) continue;  // pair out of contact
            double friction[3];
            c.frictionAtMesh(meshAngle, friction);
            if (!std::isfinite(friction[pair])) continue;
            x->push_back((*s.angles)[i]);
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
CurveChart* clearanceChart(const AngleScale& s) {
    const bool phaseBased = s.data.phaseBased;
    const double play = s.data.backFlankStart;
    auto* chart = new CurveChart(
        QStringLiteral("Fonction de jeu f(δ) : force d'engrènement k·f(δ)"),
        QStringLiteral("Déflexion d'engrènement δ [µm]"), QStringLiteral("f(δ) [µm]"));
    chart->setSubtitle(
        phaseBased ? QStringLiteral("Flancs actifs pour δ ≥ 0, libres dans le jeu −g ≤ δ < 0, "
                                    "flancs arrière au-delà avec la force k·(δ + g) : une force "
                                    "qui rappelle toujours")
                   : QStringLiteral("Libre dans le jeu, puis raideur −kMax sur les flancs "
                                    "arrière : f = −δ, la force y écarte encore les dentures "
                                    "(divergence)"));
    auto x = std::make_shared<std::vector<double>>();
    auto y = std::make_shared<std::vector<double>>();
    for (std::size_t i = 0; i < s.data.deflection.size(); ++i) {
        x->push_back(s.data.deflection[i] * 1e6);
        y->push_back(s.data.clearance[i] * 1e6);
    }
    chart->addCurve(QStringLiteral("f(δ)"), x, y, {palette::pinion, Qt::SolidLine, 2.0});
    chart->addMarker(QStringLiteral("δ = 0 : perte de contact"), 0.0,
                     {palette::secondReference, Qt::DashLine, 1.2});
    if (play > 0.0)
        chart->addMarker(QStringLiteral("δ = %1 = −%2 µm : flancs arrière")
                             .arg(phaseBased ? QStringLiteral("−g") : QStringLiteral("−2 × jeu"),
                                  QString::number(play * 1e6, 'f', 1)),
                         -play * 1e6, {palette::reference, Qt::DashLine, 1.2});
    chart->setFullXRange({x->front(), x->back()});
    return chart;
}

}  // namespace

std::vector<CurveChart*> meshModelCharts(const DerivedModel& model) {
    const AngleScale scale = angleScale(model);
    std::vector<CurveChart*> charts = {stiffnessChart(scale), frictionChart(scale)};
    for (CurveChart* chart : charts) {
        chart->setFullXRange({0.0, scale.end});
        chart->finish();
    }
    charts.push_back(clearanceChart(scale));
    charts.back()->finish();
    return charts;
}

}  // namespace kinevar
