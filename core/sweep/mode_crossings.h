// The natural modes of the undamped drive with the mesh at a fixed stiffness, and the speeds at
// which a mesh order meets one of them: n = 60 f / (j z1). A sweep adds points around these
// speeds, where a lightly damped mode makes a narrow peak.
#pragma once

#include <vector>

#include "model/gear_pair_case.h"

namespace kinevar {

struct UndampedMode {
    double frequency = 0.0;        // [Hz]
    double meshEnergyShare = 0.0;  // share of the strain energy held by the mesh spring
};

// The modes at one mesh stiffness, in ascending frequency (the rigid rotation first).
struct ModeSet {
    const char* level = "";  // "single", "mean" or "max"
    double stiffness = 0.0;  // [N/m]
    std::vector<UndampedMode> modes;
};

struct ModeCrossing {
    int mode = 0;            // 1-based index in the modes at the mean stiffness
    int order = 0;           // mesh order j
    double frequency = 0.0;  // of the mode [Hz]
    double speedRpm = 0.0;   // where j f_m = frequency [rev/min]
};

struct ModalSummary {
    std::vector<ModeSet> sets;            // at rho kMax, the mean stiffness and kMax
    std::vector<ModeCrossing> crossings;  // ascending speed, those in [fromRpm, toRpm]
};

inline constexpr int kHighestMeshOrder = 3;

// Needs a derived case. Friction is left out.
ModalSummary modalSummary(const GearPairCase& derivedCase, double fromRpm, double toRpm);

}  // namespace kinevar
