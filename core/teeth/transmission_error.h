// The loaded static transmission error and the load sharing between the pairs in contact. At a
// phase, the static deflection delta_s solves sum_i k_i <delta - g_i>+ = W, W the static normal
// load T1 / r_b1; its left side is piecewise linear and increasing once a pair is loaded, so
// sorting the gaps gives delta_s exactly. Without relief delta_s = W / k_m(phi).
#pragma once

#include <array>
#include <vector>

#include "teeth/tooth_mesh_law.h"

namespace kinevar::teeth {

// Static normal load along the line of action for a pinion torque, W = T1 / r_b1 [N].
double normalLoad(const ContactPath& path, double pinionTorque);

struct StaticContact {
    double deflection = 0.0;    // delta_s [m]; infinite when no pair is in contact
    std::vector<double> loads;  // each pair's load, pair 0 first [N]
};

// The static contact at a phase under load W >= 0. As W falls to 0, delta_s tends to the
// smallest gap of the pairs in contact.
StaticContact staticContact(const ToothMeshLaw& law, double phase, double load);

// The same over the first `pairs` pairs, for the one-sided limits at the ends of a stretch.
StaticContact staticContactOfPairs(const ToothMeshLaw& law, double phase, int pairs, double load);

inline constexpr int kHarmonics = 5;
inline constexpr int kDefaultPhaseSamples = 2048;

// The static transmission error over one mesh period at one load, sampled at phases n p / N.
struct TransmissionError {
    double load = 0.0;               // W [N]
    int phases = 0;                  // N, samples per mesh period
    int pairSlots = 0;               // pairs tracked at each sample: the most in contact at once
    std::vector<double> deflection;  // delta_s at each sample [m] (along the line of action)
    std::vector<double> loadShares;  // pair i's share of W at sample n: [n * pairSlots + i]
                                     // (all 0 when W is 0)
    double mean = 0.0;               // [m]
    double peakToPeak = 0.0;         // [m], samples and the one-sided limits at the switches
    std::array<double, kHarmonics> harmonics{};  // 2 |c_h| of mesh orders 1 to 5 [m]
    double maxLoadShare = 0.0;
    double singlePairDeflection = 0.0;  // delta_1 = W / min k_pair over single contact [m]
};

TransmissionError transmissionError(const ToothMeshLaw& law, double load,
                                    int phases = kDefaultPhaseSamples);

// The single-pair deflection delta_1 = W / min k_pair over the zone of single contact
// [max(xi_A, xi_E - p_b), min(xi_E, xi_A + p_b)]: with long linear relief of this amount on both
// gears the transmission error is flat at load W. NaN when the contact ratio is 2 or more (no
// single contact).
double singlePairDeflection(const ToothMeshLaw& law, double load);

}  // namespace kinevar::teeth
