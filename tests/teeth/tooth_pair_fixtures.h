// Tooth pairs for the tests of the tooth-geometry model: standard pairs built from their tooth
// counts, and the default case as the derivation gives it.
#pragma once

#include <cmath>

#include "model/derive_parameters.h"
#include "model/units.h"
#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth::testing {

inline double degrees(double value) {
    return value * kPi / 180.0;
}

// Standard steel teeth (addendum m, alpha0 = 20 deg) at the standard centre distance.
inline ToothPairInputs standardPair(int z1, int z2, double module, double width = 0.02,
                                    double bore = 0.03) {
    ToothPairInputs pair;
    pair.module = module;
    pair.pressureAngle = degrees(20.0);
    pair.operatingPressureAngle = pair.pressureAngle;
    pair.centerDistance = module * (z1 + z2) / 2.0;
    pair.pinion.teeth = z1;
    pair.wheel.teeth = z2;
    pair.pinion.tipRadius = module * z1 / 2.0 + module;
    pair.wheel.tipRadius = module * z2 / 2.0 + module;
    for (GearTeeth* gear : {&pair.pinion, &pair.wheel}) {
        gear->faceWidth = width;
        gear->young = 2e11;
        gear->poisson = 0.3;
        gear->bodyRadius = bore / 2.0;
    }
    return pair;
}

// The default case: 35/40 teeth, m = 4 mm, 151 mm apart, 30 mm wide, on 25 mm shafts.
inline ToothPairInputs defaultCasePair() {
    GearPairCase c;
    deriveParameters(c);
    ToothPairInputs pair;
    pair.module = c.module;
    pair.pressureAngle = c.alpha;
    pair.centerDistance = c.aw;
    pair.operatingPressureAngle = c.alphaW;
    pair.pinion = {c.pinionTeeth,   c.r1 + c.ha1, c.b1, c.pinionYoung,
                   c.pinionPoisson, c.d1 / 2.0,   {}};
    pair.wheel = {c.wheelTeeth, c.r2 + c.ha2, c.b2, c.wheelYoung, c.wheelPoisson, c.d2 / 2.0, {}};
    return pair;
}

// Long relief of the same amount and shape on both gears.
inline ToothPairInputs withRelief(ToothPairInputs pair, double amount, double length = 1.0,
                                  ReliefShape shape = ReliefShape::Linear) {
    pair.pinion.relief = {amount, length, shape};
    pair.wheel.relief = {amount, length, shape};
    return pair;
}

}  // namespace kinevar::teeth::testing
