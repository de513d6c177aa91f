#include "mesh/periodic_mesh.h"

#include <cmath>

namespace kinevar {

double meshPhase(const PeriodicMesh& m, double pinionAngle) {
    const double p = m.pitchAngle;
    double phase = pinionAngle - p * std::floor(pinionAngle / p);
    // Rounding can leave the result just outside [0, p).
    if (phase >= p) phase = phase - p;
    if (phase < 0.0) phase = phase + p;
    return phase;
}

int pairsInContact(const PeriodicMesh& m, double phase) {
    const double c = m.contactAngle;
    if (phase > c) return 0;
    return static_cast<int>(std::floor((c - phase) / m.pitchAngle)) + 1;
}

double zoneLevel(const PeriodicMesh& m, double phase) {
    const double rho = m.singleContactRatio;
    if (m.transitionWidth <= 0.0) {
        const int pairs = pairsInContact(m, phase);
        return pairs == 0 ? 0.0 : pairs == 1 ? rho : 1.0;
    }
    // Trapezoid wave: a new pair enters around phase 0, the pair ahead leaves around c - p.
    const double p = m.pitchAngle;
    const double d = m.contactAngle - p;
    const double h = m.transitionWidth * p / 2.0;
    const double psi = phase > p - h ? phase - p : phase;
    if (psi < h) return rho + (1.0 - rho) * (psi + h) / (2.0 * h);
    if (phase < d - h) return 1.0;
    if (phase < d + h) return 1.0 - (1.0 - rho) * (phase - (d - h)) / (2.0 * h);
    return rho;
}

MeshContact meshContact(const PeriodicMesh& m, double phase, double deflection) {
    const double kz = zoneLevel(m, phase) * m.kMax;
    if (deflection >= 0.0) return {kz, 0.0, ContactRegion::Working};
    if (deflection >= -m.freePlay) return {0.0, 0.0, ContactRegion::Free};
    return {kz, m.freePlay, ContactRegion::BackFlank};
}

double meanStiffness(const PeriodicMesh& m) {
    // The ramps are symmetric, so the trapezoid wave has the rectangular wave's mean. Over one
    // period, n pairs are in contact for a fraction of it that follows from eps alone.
    const double eps = m.contactAngle / m.pitchAngle;
    const double rho = m.singleContactRatio;
    if (eps >= 2.0) return m.kMax;
    if (eps >= 1.0) return m.kMax * ((eps - 1.0) + rho * (2.0 - eps));
    return m.kMax * rho * std::fmax(eps, 0.0);
}

}  // namespace kinevar
