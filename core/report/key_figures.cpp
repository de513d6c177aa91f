#include "report/key_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "mesh/system_matrices.h"

namespace kinevar {
namespace {

// Rows [first, last] of the force and of the displacements at the same time columns.
WindowFigures windowFigures(const RunResults& results, std::size_t first, std::size_t last,
                            const std::vector<double>* deflection,
                            std::optional<double> staticForce) {
    const std::vector<double>& force = results.contactForce;
    WindowFigures w;
    w.startTime = results.acceleration.time[first];
    w.endTime = results.acceleration.time[last];
    w.maxForce = force[first];
    w.minForce = force[first];
    double sum = 0.0;
    for (std::size_t k = first; k <= last; ++k) {
        w.maxForce = std::max(w.maxForce, force[k]);
        w.minForce = std::min(w.minForce, force[k]);
        sum += force[k];
    }
    w.meanForce = sum / double(last - first + 1);
    if (staticForce) w.dynamicFactor = w.maxForce / *staticForce;
    if (deflection) {
        const auto begin = deflection->begin() + std::ptrdiff_t(first);
        const auto [low, high] =
            std::minmax_element(begin, begin + std::ptrdiff_t(last - first + 1));
        w.deflectionPeakToPeak = *high - *low;
    }
    return w;
}

std::optional<double> meanPinionSpeedRpm(const RunResults& results) {
    const std::vector<double>& speed = results.velocity.values[0];
    if (speed.empty()) return std::nullopt;
    // Row 0 is the initial speed; the central differences follow it.
    const std::size_t first = speed.size() > 1 ? 1 : 0;
    double sum = 0.0;
    for (std::size_t k = first; k < speed.size(); ++k) sum += speed[k];
    const double pi = std::acos(-1.0);
    return std::fabs(sum / double(speed.size() - first)) * 30.0 / pi;
}

// First force row of the last turn, or nothing when the run does not last more than a turn.
std::optional<std::size_t> lastTurnStart(const RunResults& results, double speedRpm) {
    const std::vector<double>& time = results.acceleration.time;
    if (time.size() < 2 || !(speedRpm > 0.0)) return std::nullopt;
    const double turn = 60.0 / speedRpm;
    const double end = time.back();
    if (!(end - time[1] > turn)) return std::nullopt;
    // Times in the files carry 8 decimals: allow for that rounding at the window's start.
    const double start = end - turn - 1e-9 * turn;
    const auto it = std::lower_bound(time.begin() + 1, time.end(), start);
    return std::size_t(it - time.begin());
}

}  // namespace

std::optional<BaseRadii> meshBaseRadii(const RunResults& results, const GearPairCase* c) {
    if (c) return BaseRadii{std::cos(c->alpha) * c->r1, std::cos(c->alpha) * c->r2};
    const SummaryValues& s = results.summary;
    if (!(s.contactRatio > 0.0)) return std::nullopt;  // radii at the tip radii: no relation
    const double pi = std::acos(-1.0);
    const double alphaW = s.pressureAngleDeg * pi / 180.0;
    return BaseRadii{s.pinionPitchRadiusMm * 0.001 * std::cos(alphaW),
                     s.wheelPitchRadiusMm * 0.001 * std::cos(alphaW)};
}

std::vector<double> meshDeflection(const RunResults& results, const BaseRadii& radii) {
    const auto& x = results.displacement.values;
    std::vector<double> deflection(results.displacement.rowCount());
    for (std::size_t k = 0; k < deflection.size(); ++k)
        deflection[k] = radii.pinion * x[0][k] + radii.wheel * x[1][k] + x[4][k] - x[5][k];
    return deflection;
}

KeyFigures computeKeyFigures(const RunResults& results, const GearPairCase* c) {
    KeyFigures figures;
    const std::optional<BaseRadii> radii = meshBaseRadii(results, c);
    if (c) {
        figures.staticForce = c->motorTorqueSi / radii->pinion;
        figures.inputSpeedRpm = c->inputSpeedRpm;
        figures.naturalFrequencyHz =
            std::sqrt(c->kMax / equivalentMeshMass(*c)) / (2.0 * std::acos(-1.0));
    } else {
        figures.inputSpeedRpm = meanPinionSpeedRpm(results);
        figures.speedFromFiles = true;
    }
    if (figures.inputSpeedRpm)
        figures.meshFrequencyHz = results.pinionTeeth * *figures.inputSpeedRpm / 60.0;

    const std::size_t rows = results.contactForce.size();
    if (rows < 2) return figures;
    std::vector<double> deflection;
    if (radii) deflection = meshDeflection(results, *radii);
    const std::vector<double>* deflectionRows = radii ? &deflection : nullptr;
    figures.wholeRun = windowFigures(results, 1, rows - 1, deflectionRows, figures.staticForce);
    if (figures.inputSpeedRpm)
        if (const auto start = lastTurnStart(results, *figures.inputSpeedRpm))
            figures.lastTurn =
                windowFigures(results, *start, rows - 1, deflectionRows, figures.staticForce);
    return figures;
}

}  // namespace kinevar
