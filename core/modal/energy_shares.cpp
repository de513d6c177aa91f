#include "modal/energy_shares.h"

#include <cmath>
#include <limits>

namespace kinevar {
namespace {

constexpr int n = kDofCount;

// Adds stiffness k between degrees of freedom i and j (or from i to the ground when j < 0).
void addSpring(DofMatrix& K, double k, int i, int j = -1) {
    K[i * n + i] += k;
    if (j < 0) return;
    K[j * n + j] += k;
    K[i * n + j] -= k;
    K[j * n + i] -= k;
}

double quadraticForm(const DofMatrix& A, std::span<const double> x) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) sum += x[i] * A[i * n + j] * x[j];
    return sum;
}

}  // namespace

SiteStiffness stiffnessBySite(const GearPairCase& c, double k) {
    const double rb1 = c.r1 * std::cos(c.alpha), rb2 = c.r2 * std::cos(c.alpha);
    const std::array<double, n> b = {rb1, rb2, 0.0, 0.0, 1.0, -1.0, 0.0, 0.0};
    SiteStiffness sites{};
    DofMatrix& mesh = sites[int(StrainSite::Mesh)];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) mesh[i * n + j] = k * b[i] * b[j];
    addSpring(sites[int(StrainSite::Shaft1Torsion)], c.shaft1TorsionStiffness, kPinionAngle,
              kMotorAngle);
    addSpring(sites[int(StrainSite::Shaft2Torsion)], c.shaft2TorsionStiffness, kWheelAngle,
              kLoadAngle);
    addSpring(sites[int(StrainSite::Shaft1Bending)], c.shaft1BendingStiffness, kPinionX);
    addSpring(sites[int(StrainSite::Shaft1Bending)], c.shaft1BendingStiffness, kPinionY);
    addSpring(sites[int(StrainSite::Shaft2Bending)], c.shaft2BendingStiffness, kWheelX);
    addSpring(sites[int(StrainSite::Shaft2Bending)], c.shaft2BendingStiffness, kWheelY);
    return sites;
}

StrainShares strainEnergyShares(const SiteStiffness& sites, std::span<const double> real,
                                std::span<const double> imaginary) {
    StrainShares energy{};
    double total = 0.0;
    for (int s = 0; s < kStrainSiteCount; ++s) {
        // x^H A x = re^T A re + im^T A im for a symmetric A.
        energy[s] = quadraticForm(sites[s], real);
        if (!imaginary.empty()) energy[s] += quadraticForm(sites[s], imaginary);
        total += energy[s];
    }
    if (!(total > 0.0)) {
        energy.fill(std::numeric_limits<double>::quiet_NaN());
        return energy;
    }
    for (double& e : energy) e /= total;
    return energy;
}

DofShares kineticEnergyShares(const DofMatrix& M, std::span<const double> real,
                              std::span<const double> imaginary) {
    DofShares energy{};
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        energy[i] = M[i * n + i] * real[i] * real[i];
        if (!imaginary.empty()) energy[i] += M[i * n + i] * imaginary[i] * imaginary[i];
        total += energy[i];
    }
    for (double& e : energy) e /= total;
    return energy;
}

}  // namespace kinevar
