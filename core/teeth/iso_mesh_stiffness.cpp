#include "teeth/iso_mesh_stiffness.h"

#include <algorithm>
#include <cmath>

#include "iso/iso_stiffness.h"
#include "model/units.h"

namespace kinevar::teeth {

IsoMeshStiffness isoMeshStiffness(const ToothPairInputs& pair, double contactRatio,
                                  double pinionTorque) {
    constexpr double kSolidGears = 0.8, kNoRim = 1.0;
    IsoMeshStiffness iso;
    const double z1 = pair.pinion.teeth, z2 = pair.wheel.teeth;
    iso.cPrimeTh = 1.0 / singleToothFlexibility(std::min(z1, z2), std::max(z1, z2), 0.0, 0.0);
    // The tool's dedendum coefficient is the basic rack's h_fP / m.
    iso.basicRackFactor = basicRackFactor(pair.toolDedendumCoef, pair.pressureAngle * 180.0 / kPi);
    const double pitchDiameterMm = pair.module * pair.pinion.teeth * 1000.0;
    const double tangentialForce = 2000.0 * std::fabs(pinionTorque) / pitchDiameterMm;
    iso.lineLoad = tangentialForce / (contactWidth(pair) * 1000.0);
    iso.lineLoadFactor = lowLoadStiffnessFactor(iso.lineLoad);
    iso.cPrime = iso.cPrimeTh * kSolidGears * kNoRim * iso.basicRackFactor * iso.lineLoadFactor;
    iso.cGammaAlpha = meshStiffnessFromSingle(iso.cPrime, contactRatio);
    return iso;
}

}  // namespace kinevar::teeth
