#include "teeth/iso_mesh_stiffness.h"

#include <cmath>

namespace kinevar::teeth {

IsoMeshStiffness isoMeshStiffness(const ToothPairInputs& pair, double contactRatio,
                                  double pinionTorque) {
    constexpr double kC1 = 0.04723, kC2 = 0.15551, kC3 = 0.25791;
    constexpr double kSolidGears = 0.8, kNoRim = 1.0;
    constexpr double kSteelModulus = 206000e6;  // E_st [Pa]
    const double pi = std::acos(-1.0);
    IsoMeshStiffness iso;
    const double q = kC1 + kC2 / pair.pinion.teeth + kC3 / pair.wheel.teeth;
    iso.cPrimeTh = 1.0 / q;
    const double pressureAngleDeg = pair.pressureAngle * 180.0 / pi;
    // The tool's dedendum coefficient is the basic rack's h_fP / m.
    iso.basicRackFactor =
        (1.0 + 0.5 * (1.2 - pair.toolDedendumCoef)) * (1.0 - 0.02 * (20.0 - pressureAngleDeg));
    const double e1 = pair.pinion.young, e2 = pair.wheel.young;
    iso.materialFactor = 2.0 * e1 * e2 / (e1 + e2) / kSteelModulus;
    const double pitchDiameterMm = pair.module * pair.pinion.teeth * 1000.0;
    const double tangentialForce = 2000.0 * std::fabs(pinionTorque) / pitchDiameterMm;
    iso.lineLoad = tangentialForce / (contactWidth(pair) * 1000.0);
    iso.lineLoadFactor = iso.lineLoad < 100.0 ? std::pow(iso.lineLoad / 100.0, 0.25) : 1.0;
    iso.cPrime = iso.cPrimeTh * kSolidGears * kNoRim * iso.basicRackFactor * iso.materialFactor *
                 iso.lineLoadFactor;
    iso.cGammaAlpha = iso.cPrime * (0.75 * contactRatio + 0.25);
    return iso;
}

}  // namespace kinevar::teeth
