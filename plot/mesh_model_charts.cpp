#include "plot/mesh_model_charts.h"

#include <cmath>

#include "plot/axis_scale.h"
#include "plot/palette.h"

namespace kinevar {
namespace {

constexpr int kSamples = 3001;  // 0.005 degree apart for a 35-tooth pinion: edges look upright

const QString kAngleTitle = QStringLiteral("Angle d'engrènement (rotation du pignon) [°]");

QString superscript(int exponent) {
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text;
    for (QChar c : QString::number(exponent))
        text += c == QLatin1Char('-') ? QStringLiteral("⁻") : QString(digits[c.digitValue()]);
    return text;
}

void addContactMarkers(CurveChart* chart, const GearPairCase& c, double toDegrees, bool inLegend) {
    chart->addMarker(QStringLiteral("Point primitif (fin de l'approche)"),
                     c.approachAngle * toDegrees, {palette::secondReference, Qt::DashLine, 1.2},
                     inLegend);
    chart->addMarker(QStringLiteral("Fin de contact de la paire"), c.contactAngle * toDegrees,
                     {palette::reference, Qt::DashLine, 1.2}, inLegend);
}

// [0, a round value above `highest`] on ticks that read well.
Range fromZero(double highest) {
    Range range{0.0, highest};
    range.step = niceRange(range.min, range.max, 6, 0.0);
    return range;
}

CurveChart* stiffnessChart(const GearPairCase& c, const Samples& angles, double toDegrees) {
    const int exponent = c.kMax > 0.0 ? int(std::floor(std::log10(c.kMax))) : 0;
    const double scale = std::pow(10.0, -exponent);
    auto* chart = new CurveChart(QStringLiteral("Rigidité d'engrènement"), kAngleTitle,
                                 QStringLiteral("Rigidité [10%1 N/m]").arg(superscript(exponent)));
    chart->setSubtitle(QStringLiteral(
        "kMax × facteur de zone (0, ½ ou 1), pour une déflexion positive ; angle 0 : début "
        "d'engrènement de la paire de référence"));
    auto stiffness = std::make_shared<std::vector<double>>();
    for (double degrees : *angles)
        stiffness->push_back(c.meshStiffness(degrees / toDegrees, 1.0) * scale);
    chart->addCurve(QStringLiteral("Rigidité d'engrènement"), angles, stiffness,
                    {palette::pinion, Qt::SolidLine, 2.0});
    addContactMarkers(chart, c, toDegrees, true);
    chart->setFullYRange(fromZero(std::fmax(1.1 * c.kMax * scale, 1e-9)));
    return chart;
}

CurveChart* frictionChart(const GearPairCase& c, const Samples& angles, double toDegrees) {
    auto* chart = new CurveChart(QStringLiteral("Coefficients de frottement des paires en contact"),
                                 kAngleTitle, QStringLiteral("Coefficient de frottement [–]"));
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
        for (double degrees : *angles) {
            const double meshAngle = degrees / toDegrees;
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
    addContactMarkers(chart, c, toDegrees, false);  // named in the chart above
    chart->setFullYRange(fromZero(std::fmax(1.2 * highest, 0.1)));
    return chart;
}

}  // namespace

std::vector<CurveChart*> meshModelCharts(const GearPairCase& c) {
    const double toDegrees = 180.0 / std::acos(-1.0);
    const double end = 1.5 * c.pitchAngle * toDegrees;
    auto angles = std::make_shared<std::vector<double>>();
    for (int i = 0; i < kSamples; ++i) angles->push_back(end * i / (kSamples - 1));

    std::vector<CurveChart*> charts = {stiffnessChart(c, angles, toDegrees),
                                       frictionChart(c, angles, toDegrees)};
    for (CurveChart* chart : charts) {
        chart->setFullXRange({0.0, end});
        chart->finish();
    }
    return charts;
}

}  // namespace kinevar
