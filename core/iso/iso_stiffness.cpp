#include "iso/iso_stiffness.h"

#include <cmath>

namespace kinevar {

double singleToothFlexibility(double z1, double z2, double x1, double x2) {
    return 0.04723 + 0.15551 / z1 + 0.25791 / z2 + -0.00635 * x1 + -0.11654 * x1 / z1 +
           -0.00193 * x2 + -0.24188 * x2 / z2 + 0.00529 * (x1 * x1) + 0.00182 * (x2 * x2);
}

double basicRackFactor(double dedendumCoef, double rackPressureAngleDeg) {
    return (1.0 + 0.5 * (1.2 - dedendumCoef)) * (1.0 - 0.02 * (20.0 - rackPressureAngleDeg));
}

double lowLoadStiffnessFactor(double lineLoadNmm) {
    return lineLoadNmm < 100.0 ? std::pow(lineLoadNmm / 100.0, 0.25) : 1.0;
}

double meshStiffnessFromSingle(double singleStiffness, double contactRatio) {
    return singleStiffness * (0.75 * contactRatio + 0.25);
}

}  // namespace kinevar
