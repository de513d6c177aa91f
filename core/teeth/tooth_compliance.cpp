#include "teeth/tooth_compliance.h"

#include <cmath>

#include "model/units.h"

#include "teeth/gauss_legendre.h"

namespace kinevar::teeth {
namespace {

// X* = A / theta_f^2 + B h_f^2 + C h_f / theta_f + D / theta_f + E h_f + F.
struct FitRow {
    double a, b, c, d, e, f;

    double at(double hf, double thetaF) const {
        return a / (thetaF * thetaF) + b * hf * hf + c * hf / thetaF + d / thetaF + e * hf + f;
    }
};

constexpr FitRow kL{-5.574e-5, -1.9986e-3, -2.3015e-4, 4.7702e-3, 0.0271, 6.8045};
constexpr FitRow kM{60.111e-5, 28.100e-3, -83.431e-4, -9.9256e-3, 0.1624, 0.9086};
constexpr FitRow kP{-50.952e-5, 185.50e-3, 0.0538e-4, 53.300e-3, 0.2895, 0.9236};
constexpr FitRow kQ{-6.2042e-5, 9.0889e-3, -4.0964e-4, 7.8297e-3, -0.1472, 0.6904};

}  // namespace

FoundationFit foundationFit(double rootRadius, double bodyRadius, double rootHalfAngle) {
    FoundationFit fit;
    fit.rootToBody = rootRadius / bodyRadius;
    fit.rootHalfAngle = rootHalfAngle;
    fit.rootChord = 2.0 * rootRadius * rootHalfAngle;
    const double hf = fit.rootToBody, thetaF = rootHalfAngle;
    fit.l = kL.at(hf, thetaF);
    fit.m = kM.at(hf, thetaF);
    fit.p = kP.at(hf, thetaF);
    fit.q = kQ.at(hf, thetaF);
    fit.rootToBodyInRange = hf >= 1.4 && hf <= 7.0;
    fit.rootHalfAngleInRange = thetaF >= 0.01 && thetaF <= 0.12;
    return fit;
}

double rootHalfAngle(int teeth, double pressureAngle, double toolDedendumCoef,
                     double toolTipRadiusCoef) {
    return (kPi / 2.0 + 2.0 * (toolDedendumCoef - toolTipRadiusCoef) * std::tan(pressureAngle) +
            2.0 * toolTipRadiusCoef / std::cos(pressureAngle)) /
           teeth;
}

ToothModel toothModel(const ToothPairInputs& pair, const GearTeeth& gear) {
    ToothModel tooth;
    tooth.baseRadius = baseRadius(pair, gear);
    tooth.rootRadius = rootRadius(pair, gear);
    tooth.halfAngle = baseHalfAngle(pair, gear);
    tooth.young = gear.young;
    tooth.poisson = gear.poisson;
    tooth.width = contactWidth(pair);
    const double rootOverBase = tooth.rootRadius / tooth.baseRadius;
    tooth.straightRoot = rootOverBase < 1.0;
    if (tooth.straightRoot) {
        tooth.involuteEnd = tooth.halfAngle;
        tooth.rootSine = std::sin(tooth.halfAngle) / rootOverBase;
        const double rootCosine = std::sqrt(1.0 - tooth.rootSine * tooth.rootSine);
        tooth.straightDepth = std::cos(tooth.halfAngle) - rootOverBase * rootCosine;
    } else {
        tooth.involuteEnd = tooth.halfAngle - std::sqrt(rootOverBase * rootOverBase - 1.0);
    }
    tooth.foundation = foundationFit(tooth.rootRadius, gear.bodyRadius,
                                     rootHalfAngle(gear.teeth, pair.pressureAngle,
                                                   pair.toolDedendumCoef, pair.toolTipRadiusCoef));
    return tooth;
}

ToothCompliances involuteCompliances(const ToothModel& tooth, double loadAngle) {
    const GaussRule& rule = gaussLegendre32();
    const double a1 = loadAngle, a2 = tooth.halfAngle;
    const double cos1 = std::cos(a1), sin1 = std::sin(a1);
    const double from = -a1, to = tooth.involuteEnd;
    const double middle = 0.5 * (from + to), half = 0.5 * (to - from);
    double bendingSum = 0.0, sectionSum = 0.0;
    for (int k = 0; k < kGaussPoints; ++k) {
        const double alpha = middle + half * rule.nodes[k];
        const double s = std::sin(alpha), c = std::cos(alpha);
        const double arm = (a2 - alpha) * c;  // J(alpha)
        const double h = s + arm;
        const double moment = 1.0 + cos1 * ((a2 - alpha) * s - c);
        bendingSum += rule.weights[k] * 3.0 * moment * moment * arm / (2.0 * h * h * h);
        sectionSum += rule.weights[k] * arm / h;
    }
    const double eb = tooth.young * tooth.width;
    ToothCompliances out;
    out.bending = half * bendingSum / eb;
    out.shear = half * 1.2 * (1.0 + tooth.poisson) * cos1 * cos1 * sectionSum / eb;
    out.axial = half * sin1 * sin1 * sectionSum / (2.0 * eb);
    return out;
}

ToothCompliances straightRootCompliances(const ToothModel& tooth, double loadAngle) {
    ToothCompliances out;
    if (!tooth.straightRoot) return out;
    const double a2 = tooth.halfAngle;
    const double cos1 = std::cos(loadAngle), sin1 = std::sin(loadAngle);
    const double sin2 = std::sin(a2), cos2 = std::cos(a2);
    const double rootOverBase = tooth.rootRadius / tooth.baseRadius;
    const double cos3 = std::sqrt(1.0 - tooth.rootSine * tooth.rootSine);
    const double eb = tooth.young * tooth.width;
    // The moment arm over r_b is 1 - cos alpha1 x / r_b, x the section's distance from the centre;
    // the segment runs from the root circle (x = r_f cos alpha3) to the base circle (r_b cos a2).
    const double atRoot = 1.0 - rootOverBase * cos1 * cos3;
    const double atBase = 1.0 - cos1 * cos2;
    out.bending = (atRoot * atRoot * atRoot - atBase * atBase * atBase) /
                  (2.0 * eb * cos1 * sin2 * sin2 * sin2);
    out.shear = 1.2 * (1.0 + tooth.poisson) * cos1 * cos1 * tooth.straightDepth / (eb * sin2);
    out.axial = sin1 * sin1 * tooth.straightDepth / (2.0 * eb * sin2);
    return out;
}

double foundationCompliance(const ToothModel& tooth, double loadAngle) {
    const FoundationFit& fit = tooth.foundation;
    const double cos1 = std::cos(loadAngle), tan1 = std::tan(loadAngle);
    // Where the line of action crosses the tooth's centre line, measured from the root circle.
    const double uf = tooth.baseRadius / cos1 - tooth.rootRadius;
    const double ratio = uf / fit.rootChord;
    return cos1 * cos1 / (tooth.young * tooth.width) *
           (fit.l * ratio * ratio + fit.m * ratio + fit.p * (1.0 + fit.q * tan1 * tan1));
}

ToothCompliances toothCompliances(const ToothModel& tooth, double loadAngle) {
    ToothCompliances out = involuteCompliances(tooth, loadAngle);
    const ToothCompliances root = straightRootCompliances(tooth, loadAngle);
    out.bending += root.bending;
    out.shear += root.shear;
    out.axial += root.axial;
    out.foundation = foundationCompliance(tooth, loadAngle);
    return out;
}

}  // namespace kinevar::teeth
