// The damped modes of the model: the roots s of det(s^2 M + s C + K) = 0, found as the eigenvalues
// of the first-order (state-space) form, with the mesh at a fixed stiffness and no friction.
// A complex pair s = -zeta wn +/- i wn sqrt(1 - zeta^2) is a mode that oscillates; a real root
// belongs to a motion too damped to oscillate.
#pragma once

#include <complex>
#include <vector>

#include "modal/energy_shares.h"

namespace kinevar {

struct StateSpaceRoot {
    std::complex<double> s;                   // [1/s]
    std::vector<std::complex<double>> shape;  // displacement part of the eigenvector
};

// All 2n roots of any (M, C, K) of size n, row-major, M symmetric positive definite; empty when
// it is not. The roots come from a balanced similar matrix, so that the rigid-body roots stay
// near 0 however stiff the model.
std::vector<StateSpaceRoot> stateSpaceRoots(int n, const double* M, const double* C,
                                            const double* K);

struct DampedMode {
    double frequencyHz = 0.0;         // damped frequency Im(s) / 2 pi
    double naturalFrequencyHz = 0.0;  // |s| / 2 pi
    double dampingRatio = 0.0;        // -Re(s) / |s|
    StrainShares strainShares{};
    DofShares kineticShares{};
};

struct OverdampedRoot {
    double rate = 0.0;  // -s [1/s]: the motion decays as exp(-rate t)
    StrainShares strainShares{};
    DofShares kineticShares{};
};

struct DampedModes {
    bool solved = false;
    std::vector<DampedMode> modes;           // ascending natural frequency
    std::vector<OverdampedRoot> overdamped;  // ascending rate
    int rigidBodyRoots = 0;                  // roots at 0: the free rotation of the drive
};

DampedModes dampedModes(const GearPairCase& derivedCase, double meshStiffness);

}  // namespace kinevar
