#include "report/key_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "mesh/classic_contact.h"
#include "mesh/system_matrices.h"
#include "model/units.h"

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
    return revolutionsPerMinute(std::fabs(sum / double(speed.size() - first)));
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

// How to tell where the flanks were from a row of the run: its model, and the classic model's
// backlash, from the run's model or, failing that, from its summary.
struct RowRegions {
    MeshModelKind model;
    double backlash;  // [m]
};

RowRegions rowRegions(const RunResults& results, const DerivedModel* model) {
    if (model) return {model->meshModel(), model->gearCase().backlash};
    return {results.summary.meshModel, results.summary.backlashMm * 0.001};
}

// Where the flanks were at one row: a phase-based law's force is exactly 0 whenever the flanks
// are apart (inside the play, or freed because the teeth would pull); the classic law's regions
// follow the deflection alone.
ContactRegion rowRegion(const RowRegions& regions, double force, const double* deflection) {
    if (isPhaseBased(regions.model)) {
        if (force == 0.0) return ContactRegion::Free;
        const bool back = deflection ? *deflection < 0.0 : force < 0.0;
        return back ? ContactRegion::BackFlank : ContactRegion::Working;
    }
    if (!deflection) return ContactRegion::Working;
    const double sign = classicFlankSign(*deflection, regions.backlash);
    return sign > 0.0 ? ContactRegion::Working
                      : (sign < 0.0 ? ContactRegion::BackFlank : ContactRegion::Free);
}

SteadyFigures steadyFigures(const RunResults& results, const SteadyWindow& window,
                            const std::vector<double>* deflection, const RowRegions& regions,
                            std::optional<double> staticForce) {
    SteadyFigures steady;
    steady.window = window;
    steady.figures =
        windowFigures(results, window.firstRow, window.lastRow, deflection, staticForce);
    int separated = 0, backFlank = 0;
    for (std::size_t k = window.firstRow; k <= window.lastRow; ++k) {
        const ContactRegion region =
            rowRegion(regions, results.contactForce[k], deflection ? &(*deflection)[k] : nullptr);
        separated += region == ContactRegion::Free;
        backFlank += region == ContactRegion::BackFlank;
    }
    const double rows = double(window.lastRow - window.firstRow + 1);
    steady.separatedFraction = separated / rows;
    steady.backFlankFraction = backFlank / rows;
    const std::vector<double>& time = results.acceleration.time;
    const double start = time[window.lastRow] - window.meshPeriods * window.meshPeriod;
    steady.forceSpectrum =
        meshOrderSpectrum(time, results.contactForce, start, window.meshPeriods, window.meshPeriod);
    if (deflection) {
        // The deflection has one row more than the force; the same times apply.
        steady.deflectionSpectrum =
            meshOrderSpectrum(time, *deflection, start, window.meshPeriods, window.meshPeriod);
    }
    return steady;
}

}  // namespace

std::optional<BaseRadii> meshBaseRadii(const RunResults& results, const DerivedModel* model) {
    if (model) return BaseRadii{model->rb1(), model->rb2()};
    const SummaryValues& s = results.summary;
    if (!(s.contactRatio > 0.0)) return std::nullopt;  // radii at the tip radii: no relation
    const double pi = kPi;
    const double alphaW = s.pressureAngleDeg * pi / 180.0;
    return BaseRadii{s.pinionPitchRadiusMm * 0.001 * std::cos(alphaW),
                     s.wheelPitchRadiusMm * 0.001 * std::cos(alphaW)};
}

std::vector<double> meshDeflection(const RunResults& results, const BaseRadii& radii) {
    const auto& x = results.displacement.values;
    std::vector<double> deflection(results.displacement.rowCount());
    double state[kDofCount] = {};
    for (std::size_t k = 0; k < deflection.size(); ++k) {
        for (int i = 0; i < kDofCount; ++i) state[i] = x[std::size_t(i)][k];
        deflection[k] = meshDeflection(radii.pinion, radii.wheel, state);
    }
    return deflection;
}

KeyFigures computeKeyFigures(const RunResults& results, const DerivedModel* model) {
    KeyFigures figures;
    const std::optional<BaseRadii> radii = meshBaseRadii(results, model);
    if (model) {
        figures.staticForce = model->staticForce();
        figures.inputSpeedRpm = model->gearCase().inputSpeedRpm;
        figures.naturalFrequencyHz =
            std::sqrt(peakStiffness(model->law()) / model->meq()) / (2.0 * kPi);
    } else {
        figures.inputSpeedRpm = meanPinionSpeedRpm(results);
        figures.speedFromFiles = true;
    }
    if (figures.inputSpeedRpm)
        figures.meshFrequencyHz = results.pinionTeeth * *figures.inputSpeedRpm / 60.0;

    const std::size_t rows = results.contactForce.size();
    if (rows < 2) {
        figures.noSteadyReason = "Pas de régime établi : le calcul n'a aucun pas.";
        return figures;
    }
    std::vector<double> deflection;
    if (radii) deflection = meshDeflection(results, *radii);
    const std::vector<double>* deflectionRows = radii ? &deflection : nullptr;
    figures.wholeRun = windowFigures(results, 1, rows - 1, deflectionRows, figures.staticForce);
    const RowRegions regions = rowRegions(results, model);
    figures.meshModel = regions.model;
    if (!figures.inputSpeedRpm)
        figures.noSteadyReason = "Pas de régime établi : la vitesse d'entrée n'est pas connue.";
    else if (const auto window = steadyWindow(results.acceleration.time, *figures.inputSpeedRpm,
                                              results.pinionTeeth, &figures.noSteadyReason))
        figures.steady =
            steadyFigures(results, *window, deflectionRows, regions, figures.staticForce);
    if (figures.inputSpeedRpm)
        if (const auto start = lastTurnStart(results, *figures.inputSpeedRpm))
            figures.lastTurn =
                windowFigures(results, *start, rows - 1, deflectionRows, figures.staticForce);
    return figures;
}

}  // namespace kinevar
