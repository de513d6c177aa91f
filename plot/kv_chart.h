// The dynamic factor against speed: K_v(n) of each curve of a sweep, up and down in different
// colours and lines, the speeds where the teeth separate shaded, the points that deserve a second
// look marked, and the crossings of the modes with the mesh orders: the band each spans from
// single to double contact and a line at its damped speed, named by mode and order and coloured
// by how much of the mode's strain energy the mesh holds. Drawn from plain data, which comes from
// a sweep's results (a window that runs the sweep) or from its files (kinevar-plot).
#pragma once

#include <QChart>
#include <QColor>
#include <QString>
#include <limits>
#include <optional>
#include <vector>

#include "mesh/law_values.h"
#include "sweep/sweep_plan.h"

namespace kinevar {

struct KvCurve {
    QString curve;                 // the value of the varied input ("" for a single curve)
    QString direction;             // "up", "down" or "static"
    std::vector<double> speedRpm;  // ascending; finished points only
    std::vector<double> kv;
    std::vector<double> separated;  // fraction of the last window with the teeth apart
    // Mesh periods after which each point's response repeats (2 and more: subharmonic; 0 when
    // not settled); empty when the data do not say.
    std::vector<int> periodMeshes{};
};

struct KvCrossing {
    int curve = 0;  // index of the curve whose modes these are
    int mode = 0;
    int order = 0;
    double speedRpm = 0.0;  // undamped, mesh at its mean stiffness
    bool critical = false;  // meshShare >= kCriticalMeshShare
    // The band from single to double contact (undamped), the damped speed (NaN for a mode that
    // does not oscillate once damped) and the mesh's share of the mode's strain energy (NaN when
    // unknown: then `critical` alone colours it).
    double singleSpeedRpm = std::numeric_limits<double>::quiet_NaN();
    double maxSpeedRpm = std::numeric_limits<double>::quiet_NaN();
    double dampedSpeedRpm = std::numeric_limits<double>::quiet_NaN();
    double meshShare = std::numeric_limits<double>::quiet_NaN();
};

// A point that deserves a second look: not converged, run away from its speed, or failed.
struct KvFlag {
    int curve = 0;
    QString direction;                                     // as KvCurve
    double speedRpm = 0.0;                                 // asked
    double kv = std::numeric_limits<double>::quiet_NaN();  // NaN for a point that failed
    QString why;  // French: "non convergé", "vitesse mesurée … tr/min", "en échec"
};

// The dynamic factor of ISO 6336-1 method B over the speeds of one curve, drawn beside the
// simulated K_v: a different quantity (docs/iso-kv.md), driven mostly by allowable pitch and
// profile deviations that the simulation does not have.
struct KvIsoCurve {
    // The sweep curves whose cases it rates: several when their ratings are the same (a family
    // over an input the standard does not read draws one set of ISO curves).
    std::vector<int> curves;
    int accuracyClass = 6;
    std::vector<double> speedRpm;   // ascending
    std::vector<double> kvRaw;      // the formula
    std::vector<double> kvLimited;  // floor 1, cap 2 outside the main resonance: a rating's value
    std::vector<double> kvDeviationFree;  // without deviations, limited: the like-for-like one
    double resonanceSpeedRpm = 0.0;       // n_E1
    double subcriticalEndRpm = 0.0;       // N_S·n_E1
    double mainResonanceEndRpm = 0.0;     // 1.15·n_E1
    double supercriticalStartRpm = 0.0;   // 1.5·n_E1
};

// Adds a rating to those of a chart; one equal to a rating already there only adds its curves.
void addIsoCurve(std::vector<KvIsoCurve>& ratings, KvIsoCurve rating);

// The band of the crossing bars as the curves' mesh laws name their lowest and highest levels.
QString crossingBandText(const std::vector<StiffnessLevelNames>& curvesLevels);

// The ISO curve of a derived case over these speeds, or nothing where the method cannot rate it.
std::optional<KvIsoCurve> kvIsoCurve(const GearPairCase& derived, const std::vector<double>& speeds,
                                     int curve);

struct KvChartData {
    QString varyName;  // the varied input ("" for a single curve)
    bool logarithmic = true;
    double fromRpm = 0.0, toRpm = 0.0;
    std::vector<QString> curveLabels;  // in the order of the sweep
    std::vector<KvCurve> curves;
    std::vector<KvCrossing> crossings;
    std::vector<KvFlag> flagged;
    std::vector<KvIsoCurve> iso;  // the standard's curves, one per distinct rating
    // The band of a crossing's bar, from the lowest to the highest mesh stiffness.
    QString crossingBand = QStringLiteral("de ρ·kMax à kMax");
    bool cancelled = false;
    // Curves of several sweeps set side by side: the title says so in these lines ("\n" between
    // them), rather than naming a varied input.
    QString comparedLine{};
};

// How the chart draws a direction: the line's colour and style, and the shape of its points in
// the window. Up and down differ in all three, so that they read apart where they overlap.
struct KvDirectionStyle {
    QColor colour;
    Qt::PenStyle line = Qt::SolidLine;
    bool triangles = false;  // points drawn as triangles rather than discs
};
KvDirectionStyle kvDirectionStyle(const KvChartData& data, const KvCurve& curve);

// "non convergé, vitesse mesurée 1234.5 tr/min" or "en échec": why a point is flagged. The
// drifted speed is NaN when the point held its speed.
QString kvFlagWhy(bool failed, bool unsettled, double driftedRpm);

// The line series of each curve carries its index in KvChartData::curves under this property.
inline constexpr char kKvCurveProperty[] = "kvCurve";

// The chart's data from a sweep's plan and results.
KvChartData kvChartData(const SweepPlan& plan, const SweepResult& result);

// A chart without parent: the caller owns it (a QChartView takes it over).
QChart* makeKvChart(const KvChartData& data);

}  // namespace kinevar
