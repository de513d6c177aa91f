#include "mesh/tooth_pair_from_case.h"

namespace kinevar {

teeth::ReliefShape tipReliefShapeOf(const GearPairCase& c) {
    return c.tipReliefShape == 1 ? teeth::ReliefShape::Parabolic : teeth::ReliefShape::Linear;
}

teeth::ToothPairInputs toothPairInputs(const GearPairCase& c) {
    constexpr double kMetresPerMicron = 1e-6;
    teeth::ToothPairInputs pair;
    pair.module = c.module;
    pair.pressureAngle = c.alpha;
    pair.centerDistance = c.aw;
    pair.operatingPressureAngle = c.alphaW;
    pair.toolDedendumCoef = c.toolDedendumCoef;
    pair.toolTipRadiusCoef = c.toolTipRadiusCoef;
    const teeth::ReliefShape shape = tipReliefShapeOf(c);
    pair.pinion = {c.pinionTeeth,
                   c.r1 + c.ha1,
                   c.b1,
                   c.pinionYoung,
                   c.pinionPoisson,
                   c.d1 / 2.0,
                   {c.pinionTipReliefUm * kMetresPerMicron, c.pinionTipReliefLength, shape}};
    pair.wheel = {c.wheelTeeth,
                  c.r2 + c.ha2,
                  c.b2,
                  c.wheelYoung,
                  c.wheelPoisson,
                  c.d2 / 2.0,
                  {c.wheelTipReliefUm * kMetresPerMicron, c.wheelTipReliefLength, shape}};
    return pair;
}

}  // namespace kinevar
