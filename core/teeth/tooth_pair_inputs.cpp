#include "teeth/tooth_pair_inputs.h"

#include <algorithm>
#include <cmath>

#include "model/units.h"

namespace kinevar::teeth {

std::optional<ReliefShape> reliefShapeFromName(std::string_view name) {
    if (name == "linear") return ReliefShape::Linear;
    if (name == "parabolic") return ReliefShape::Parabolic;
    return std::nullopt;
}

std::string_view reliefShapeName(ReliefShape shape) {
    return shape == ReliefShape::Parabolic ? "parabolic" : "linear";
}

double contactWidth(const ToothPairInputs& pair) {
    return std::min(pair.pinion.faceWidth, pair.wheel.faceWidth);
}

double baseRadius(const ToothPairInputs& pair, const GearTeeth& gear) {
    return pair.module * gear.teeth * 0.5 * std::cos(pair.pressureAngle);
}

double baseHalfAngle(const ToothPairInputs& pair, const GearTeeth& gear) {
    return kPi / (2.0 * gear.teeth) + (std::tan(pair.pressureAngle) - pair.pressureAngle);
}

double rootRadius(const ToothPairInputs& pair, const GearTeeth& gear) {
    return pair.module * gear.teeth * 0.5 - pair.toolDedendumCoef * pair.module;
}

}  // namespace kinevar::teeth
