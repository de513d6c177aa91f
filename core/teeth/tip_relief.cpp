#include "teeth/tip_relief.h"

namespace kinevar::teeth {
namespace {

// tipRoll is rho_a, the roll distance of the gear's tip on its own involute.
ReliefCurve reliefCurve(const TipRelief& relief, const ContactPath& path, double tipRoll) {
    ReliefCurve curve;
    const double length = reliefLength(path, relief);
    if (!(length > 0.0) || relief.amount == 0.0) return curve;
    curve.amount = relief.amount;
    curve.start = tipRoll - length;
    curve.inverseLength = 1.0 / length;
    curve.parabolic = relief.shape == ReliefShape::Parabolic;
    return curve;
}

}  // namespace

double reliefLength(const ContactPath& path, const TipRelief& relief) {
    return relief.lengthFraction * (path.contactRatio - 1.0) * path.basePitch;
}

ReliefCurve pinionReliefCurve(const ToothPairInputs& pair, const ContactPath& path) {
    return reliefCurve(pair.pinion.relief, path, path.end);
}

ReliefCurve wheelReliefCurve(const ToothPairInputs& pair, const ContactPath& path) {
    return reliefCurve(pair.wheel.relief, path, path.lineOfAction - path.start);
}

PairGap pairGap(const ToothPairInputs& pair, const ContactPath& path) {
    return {pinionReliefCurve(pair, path), wheelReliefCurve(pair, path), path.lineOfAction};
}

}  // namespace kinevar::teeth
