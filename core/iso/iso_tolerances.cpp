#include "iso/iso_tolerances.h"

#include <algorithm>
#include <cmath>

namespace kinevar {
namespace {

// Each class step widens the tolerances by √2, counted from class 5.
double classStep(int accuracyClass) {
    return std::pow(std::sqrt(2.0), static_cast<double>(accuracyClass - 5));
}

}  // namespace

double singlePitchToleranceUm(double referenceDiameterMm, double moduleMm, int accuracyClass) {
    return (0.001 * referenceDiameterMm + 0.4 * moduleMm + 5.0) * classStep(accuracyClass);
}

double profileFormToleranceUm(double moduleMm, int accuracyClass) {
    return (0.55 * moduleMm + 5.0) * classStep(accuracyClass);
}

double roundedToleranceUm(double toleranceUm) {
    if (toleranceUm > 10.0) return std::round(toleranceUm);
    if (toleranceUm >= 5.0) return std::round(toleranceUm * 2.0) / 2.0;
    return std::round(toleranceUm * 10.0) / 10.0;
}

double runningInAllowanceUm(IsoMaterialGroup group, double sigmaHlim, double deviationUm,
                            double speedMs) {
    switch (group) {
        case IsoMaterialGroup::SurfaceHardened:
            return std::min(0.075 * deviationUm, 3.0);
        case IsoMaterialGroup::Steel: {
            const double y = 160.0 / sigmaHlim * deviationUm;
            if (speedMs <= 5.0) return y;
            return std::min(y, (speedMs <= 10.0 ? 12800.0 : 6400.0) / sigmaHlim);
        }
        case IsoMaterialGroup::GreyIron: {
            const double y = 0.275 * deviationUm;
            if (speedMs <= 5.0) return y;
            return std::min(y, speedMs <= 10.0 ? 22.0 : 11.0);
        }
    }
    return 0.0;
}

double runningInTipReliefUm(double sigmaHlim) {
    const double excess = sigmaHlim / 97.0 - 18.45;
    return (1.0 / 18.0) * (excess * excess) + 1.5;
}

}  // namespace kinevar
