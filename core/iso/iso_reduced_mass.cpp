#include "iso/iso_reduced_mass.h"
#include "model/units.h"

#include <cmath>

namespace kinevar {
namespace {

// 1 − q⁴, the share of a solid disc's inertia that a rim of bore d_i keeps.
double rimShare(const IsoGearBody& gear) {
    const double q = gear.rimInnerDiameterMm / gear.meanDiameterMm;
    return 1.0 - (q * q) * (q * q);
}

// J*/r_b²: the polar inertia per unit face width brought to the base circle [kg/mm].
double massAtBaseCircle(const IsoGearBody& gear, double pi) {
    const double ratio = gear.meanDiameterMm / gear.baseDiameterMm;
    return (pi / 8.0) * (ratio * ratio) * (gear.meanDiameterMm * gear.meanDiameterMm) *
           rimShare(gear) * gear.densityKgPerMm3;
}

}  // namespace

double reducedMassApproximation(const IsoGearBody& pinion, const IsoGearBody& wheel, double u) {
    const double pi = kPi;
    const double ratio = pinion.meanDiameterMm / pinion.baseDiameterMm;
    const double numerator =
        (pi / 8.0) * (ratio * ratio) * (pinion.meanDiameterMm * pinion.meanDiameterMm);
    return numerator / (1.0 / (rimShare(pinion) * pinion.densityKgPerMm3) +
                        1.0 / (rimShare(wheel) * wheel.densityKgPerMm3 * (u * u)));
}

double reducedMassOwnDiameters(const IsoGearBody& pinion, const IsoGearBody& wheel) {
    const double pi = kPi;
    const double m1 = massAtBaseCircle(pinion, pi);
    const double m2 = massAtBaseCircle(wheel, pi);
    return m1 * m2 / (m1 + m2);
}

}  // namespace kinevar
