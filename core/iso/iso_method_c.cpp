#include "iso/iso_method_c.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

double methodSpeedParameter(double speedMs, double pinionTeeth, double wheelTeeth) {
    const double u = wheelTeeth / pinionTeeth;
    return (speedMs * pinionTeeth / 100.0) * std::sqrt((u * u) / (1.0 + u * u));
}

std::optional<double> methodCCoefficientK1(int accuracyClass) {
    // Only the classes whose value has been checked; the others await a licensed copy.
    if (accuracyClass == 6) return 14.9;
    if (accuracyClass == 8) return 39.1;
    return std::nullopt;
}

std::optional<double> methodCFactor(int accuracyClass, double lineLoadNmm, double x) {
    const std::optional<double> k1 = methodCCoefficientK1(accuracyClass);
    if (!k1) return std::nullopt;
    const double k2 = 0.0193;
    const double k3 = x <= 0.2 ? 2.0 : -0.357 * x + 2.071;
    return 1.0 + (*k1 / std::max(lineLoadNmm, 100.0) + k2) * x * k3;
}

}  // namespace kinevar
