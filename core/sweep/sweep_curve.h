// One curve of a sweep, K_v against speed for one case: the derived case as the sweep runs it,
// the constants every point of it shares, and its speeds.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "mesh/derived_model.h"
#include "modal/modal_analysis.h"
#include "sweep/sweep_settings.h"

namespace kinevar {

struct SweepCurve {
    std::string label;  // the value of the varied input ("" for a single curve)
    // The case's model as the sweep runs it: its law, with the load torque that balances the
    // motor torque.
    DerivedModel model;
    double givenLoadTorque = 0;         // the case's own load torque [N m], for the record
    double staticForce = 0.0;           // F_static = Tm / rb1 [N]
    double highestFrequency = 0.0;      // f_max, largest natural frequency at kMax [Hz]
    ModalAnalysis modal{};              // the modes of the case and their crossings
    std::vector<Crossing> crossings{};  // those inside the sweep's range, ascending speed
    std::vector<double> speeds{};       // ascending: the grid and the refinement points [rev/min]
};

// Prepares a curve of a derived model: the model (its law built once for every point of the
// curve) with the load torque replaced by the balancing one.
SweepCurve prepareSweepCurve(const DerivedModel& model, const SweepSettings& settings,
                             std::string label = {});

// The most steps one window (a pinion turn) may take: they are counted in an int.
inline constexpr long long kMaxWindowSteps = INT_MAX;

// Steps per mesh period at a speed: N_m = max(N_min, ceil(25 f_max / f_m)); 0 when a pinion
// turn would take more than kMaxWindowSteps (a speed too low, or not a positive number).
long long stepsPerMeshAt(const SweepCurve& curve, const SweepSettings& settings, double speedRpm);

}  // namespace kinevar
