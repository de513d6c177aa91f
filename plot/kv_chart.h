// The dynamic factor against speed: K_v(n) of each curve of a sweep, up and down, the speeds
// where the teeth separate shaded, and the crossings of the modes with the mesh orders marked
// with their mode and order. Drawn from plain data, which comes from a sweep's results (a
// window that runs the sweep) or from its files (kinevar-plot).
#pragma once

#include <QChart>
#include <QString>
#include <vector>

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
    double speedRpm = 0.0;
    bool critical = false;  // a mode the mesh excites (a real share of its strain energy)
};

struct KvChartData {
    QString varyName;  // the varied input ("" for a single curve)
    bool logarithmic = true;
    double fromRpm = 0.0, toRpm = 0.0;
    std::vector<QString> curveLabels;  // in the order of the sweep
    std::vector<KvCurve> curves;
    std::vector<KvCrossing> crossings;
    bool cancelled = false;
};

// The chart's data from a sweep's plan and results.
KvChartData kvChartData(const SweepPlan& plan, const SweepResult& result);

// A chart without parent: the caller owns it (a QChartView takes it over).
QChart* makeKvChart(const KvChartData& data);

}  // namespace kinevar
