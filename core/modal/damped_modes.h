// The damped modes of the model: the roots s of det(s^2 M + s C + K) = 0, found as the eigenvalues
// of the first-order (state-space) form, with the mesh at a fixed stiffness and no friction.
// A complex pair s = -zeta wn +/- i wn sqrt(1 - zeta^2) is a mode that oscillates; a real root
// belongs to a motion too damped to oscillate.
#pragma once

#include <array>
#include <complex>
#include <vector>

#include "modal/energy_shares.h"

namespace kinevar {

struct StateSpaceRoot {
    std::complex<double> s;                   // [1/s]
    std::vector<std::complex<double>> shape;  // displacement part of the eigenvector
    bool zero = false;  // exactly 0: a motion that no spring resists, such as a free rotation
};

// All 2n roots of any (M, C, K) of size n, row-major, M symmetric positive definite; empty when
// it is not. The roots at 0 are found from the structure of K and C (the motions they do not
// resist, with tolerances relative to their own scale), never from the size of a computed root,
// so that neither a very stiff model nor a very heavily damped one blurs them with the others.
std::vector<StateSpaceRoot> stateSpaceRoots(int n, const double* M, const double* C,
                                            const double* K);

using ComplexShape = std::array<std::complex<double>, kDofCount>;

struct DampedMode {
    double frequencyHz = 0.0;         // damped frequency Im(s) / 2 pi
    double naturalFrequencyHz = 0.0;  // |s| / 2 pi, the undamped one only under modal damping
    double dampingRatio = 0.0;        // -Re(s) / |s|
    StrainShares strainShares{};
    DofShares kineticShares{};
    ComplexShape shape{};  // displacements, scaled to a largest component of 1
    int mode = 0;          // the undamped mode it continues (modal/mode_matching.h); 0: unknown
    double match = 0.0;    // how alike the two shapes are (modal assurance, 0 to 1)
};

struct OverdampedRoot {
    double rate = 0.0;  // -s [1/s]: the motion decays as exp(-rate t)
    StrainShares strainShares{};
    DofShares kineticShares{};
    ComplexShape shape{};
    int mode = 0;  // the closest undamped mode; 0: unknown
    double match = 0.0;
};

struct DampedModes {
    bool solved = false;
    std::vector<DampedMode> modes;           // ascending natural frequency
    std::vector<OverdampedRoot> overdamped;  // ascending rate
    int rigidBodyRoots = 0;                  // roots at 0: the free rotation of the drive
};

DampedModes dampedModes(const GearPairCase& derivedCase, double meshStiffness);

}  // namespace kinevar
