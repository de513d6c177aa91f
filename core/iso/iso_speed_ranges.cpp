#include "iso/iso_speed_ranges.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace kinevar {

IsoDynamicCoefficients dynamicCoefficients(double eps) {
    IsoDynamicCoefficients c;
    c.cv1 = 0.32;
    c.cv5 = 0.47;
    if (eps <= 2.0) {
        c.cv2 = 0.34;
        c.cv3 = 0.23;
        c.cv4 = 0.90;
        c.cv6 = 0.47;
    } else {
        c.cv2 = 0.57 / (eps - 0.3);
        c.cv3 = 0.096 / (eps - 1.56);
        c.cv4 = (0.57 - 0.05 * eps) / (eps - 1.44);
        c.cv6 = 0.12 / (eps - 1.74);
    }
    if (eps <= 1.5)
        c.cv7 = 0.75;
    else if (eps <= 2.5)
        c.cv7 = 0.125 * std::sin(kPi * (eps - 2.0)) + 0.875;
    else
        c.cv7 = 1.0;
    return c;
}

double resonanceLowerRatio(double lineLoadNmm) {
    if (lineLoadNmm < 100.0) return 0.5 + 0.35 * std::sqrt(lineLoadNmm / 100.0);
    return 0.85;
}

IsoSpeedRange speedRange(double n, double lowerRatio) {
    if (n <= lowerRatio) return IsoSpeedRange::Subcritical;
    if (n <= 1.15) return IsoSpeedRange::MainResonance;
    if (n < 1.5) return IsoSpeedRange::Intermediate;
    return IsoSpeedRange::Supercritical;
}

double subcriticalSlope(const IsoDynamicCoefficients& c, const IsoExcitation& b) {
    return c.cv1 * b.bp + c.cv2 * b.bf + c.cv3 * b.bk;
}

double mainResonanceFactor(const IsoDynamicCoefficients& c, const IsoExcitation& b) {
    return c.cv1 * b.bp + c.cv2 * b.bf + c.cv4 * b.bk + 1.0;
}

double supercriticalFactor(const IsoDynamicCoefficients& c, const IsoExcitation& b) {
    return c.cv5 * b.bp + c.cv6 * b.bf + c.cv7;
}

double methodBFactor(double n, double lowerRatio, const IsoDynamicCoefficients& c,
                     const IsoExcitation& b) {
    switch (speedRange(n, lowerRatio)) {
        case IsoSpeedRange::Subcritical:
            return n * subcriticalSlope(c, b) + 1.0;
        case IsoSpeedRange::MainResonance:
            return mainResonanceFactor(c, b);
        case IsoSpeedRange::Intermediate: {
            const double atBlendEnd = supercriticalFactor(c, b);
            return atBlendEnd + (mainResonanceFactor(c, b) - atBlendEnd) * (1.5 - n) / 0.35;
        }
        case IsoSpeedRange::Supercritical:
            return supercriticalFactor(c, b);
    }
    return 0.0;
}

double limitedFactor(double rawFactor, IsoSpeedRange range) {
    const double floored = std::max(rawFactor, 1.0);
    return range == IsoSpeedRange::MainResonance ? floored : std::min(floored, 2.0);
}

}  // namespace kinevar
