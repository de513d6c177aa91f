// Where a mesh order meets a mode: the input speed at which j times the mesh frequency
// z1 n / 60 equals a natural frequency. Between the frequencies at single and double contact the
// mode is a band, so each crossing is a speed range around the one at the mean stiffness.
#pragma once

#include <limits>
#include <vector>

#include "modal/damped_modes.h"
#include "modal/natural_modes.h"

namespace kinevar {

inline constexpr int kMeshOrderCount = 3;  // orders 1, 2, 3 of the mesh frequency

// A mode that stores at least this share of its strain energy in the mesh is excited by the
// mesh: its crossings are critical speeds.
inline constexpr double kCriticalMeshShare = 0.1;

// How strongly the mesh drives a mode, from the share of its strain energy in the mesh: every
// chart colours a mode and its crossings by this one rule, and its legend states it.
enum class MeshCoupling {
    Critical,  // at least kCriticalMeshShare
    Weak,      // some, less than kCriticalMeshShare: lightly damped, it may still make a peak
    None,      // none: without tooth friction the mesh cannot drive it
};
MeshCoupling meshCoupling(double meshShare);

// n = 60 f / (j z1) [rpm]
double crossingSpeedRpm(double frequencyHz, int order, double pinionTeeth);

struct Crossing {
    int mode = 0;                 // 1-based number of the mode in ascending frequency
    int order = 0;                // j
    double speedRpm = 0.0;        // with the mesh at its mean stiffness
    double singleSpeedRpm = 0.0;  // at single-contact stiffness
    double maxSpeedRpm = 0.0;     // at kMax
    double meshShare = 0.0;       // strain energy in the mesh, at the mean stiffness
    bool critical = false;        // meshShare >= kCriticalMeshShare
    // Where the mode's damped frequency meets the order, with the mesh at the mean stiffness;
    // NaN when the mode does not oscillate once damped.
    double dampedSpeedRpm = std::numeric_limits<double>::quiet_NaN();
    double dampedFrequencyHz = std::numeric_limits<double>::quiet_NaN();
    double dampingRatio = std::numeric_limits<double>::quiet_NaN();
};

// Every mode but the rigid-body one, at every order, by mode then order. The three lists are
// the modes at single-contact, mean and maximum stiffness, matched by rank.
std::vector<Crossing> meshOrderCrossings(const std::vector<NaturalMode>& single,
                                         const std::vector<NaturalMode>& mean,
                                         const std::vector<NaturalMode>& max, double pinionTeeth);

// Sets the damped speed, frequency and ratio of every crossing whose mode oscillates once damped
// (damped modes numbered by matchDampedModes).
void addDampedCrossings(std::vector<Crossing>& crossings, const DampedModes& damped,
                        double pinionTeeth);

}  // namespace kinevar
