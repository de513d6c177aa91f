#include "iso/iso_dynamic_factor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "iso/iso_method_c.h"
#include "iso/iso_reduced_mass.h"
#include "iso/iso_stiffness.h"
#include "iso/iso_tolerances.h"
#include "model/units.h"

namespace kinevar {
namespace {

// Designed tip relief only allowed in eq. 17 for the finer classes (2019, Table 8 footnote 4).
constexpr int kCoarsestClassWithRelief = 5;

IsoGearDiameters gearDiameters(int teeth, double moduleMm, double cosAlpha, double tipMm,
                               double rootMm) {
    IsoGearDiameters d;
    d.reference = moduleMm * static_cast<double>(teeth);
    d.base = d.reference * cosAlpha;
    d.tip = tipMm;
    d.root = rootMm;
    d.mean = (tipMm + rootMm) / 2.0;
    return d;
}

IsoGearBody gearBody(const IsoGearDiameters& d, double rimInnerMm, double densityKgPerM3) {
    return {d.mean, d.base, rimInnerMm, densityKgPerM3 * 1e-9};
}

// c′ from the Table 13 fit, the smaller gear taken as the standard's gear 1.
void deriveStiffness(const IsoInputs& in, IsoDynamicFactor& r) {
    const bool pinionSmaller = in.pinionTeeth <= in.wheelTeeth;
    const double zSmall = pinionSmaller ? in.pinionTeeth : in.wheelTeeth;
    const double zLarge = pinionSmaller ? in.wheelTeeth : in.pinionTeeth;
    const double xSmall = pinionSmaller ? in.pinionProfileShift : in.wheelProfileShift;
    const double xLarge = pinionSmaller ? in.wheelProfileShift : in.pinionProfileShift;
    r.flexibility = singleToothFlexibility(zSmall, zLarge, xSmall, xLarge);
    r.theoreticalSingleStiffness = 1.0 / r.flexibility;
    r.basicRackFactor = basicRackFactor(in.rackDedendumCoef, in.pressureAngleDeg);
    r.singleStiffnessAtFullLoad =
        r.theoreticalSingleStiffness * r.correctionCM * r.correctionCR * r.basicRackFactor;
    r.lowLoadFactor = lowLoadStiffnessFactor(r.lineLoadNmm);
    r.singleStiffness = r.singleStiffnessAtFullLoad * r.lowLoadFactor;
    r.meshStiffness = meshStiffnessFromSingle(r.singleStiffness, in.contactRatio);
}

void deriveResonance(const IsoInputs& in, IsoDynamicFactor& r, double pi) {
    const IsoGearBody pinion = gearBody(r.pinion, in.pinionRimInnerDiameterMm, in.pinionDensity);
    const IsoGearBody wheel = gearBody(r.wheel, in.wheelRimInnerDiameterMm, in.wheelDensity);
    r.reducedMass = reducedMassApproximation(pinion, wheel, r.gearRatio);
    r.reducedMassOwnDiameters = kinevar::reducedMassOwnDiameters(pinion, wheel);
    const double z1 = in.pinionTeeth;
    r.resonanceSpeedRpm = 30000.0 / (pi * z1) * std::sqrt(r.meshStiffness / r.reducedMass);
    r.meshStiffnessNPerM = r.meshStiffness * in.faceWidthMm * 1e6;
    r.reducedMassKg = r.reducedMass * in.faceWidthMm;
    r.resonanceFrequencyHz = z1 * r.resonanceSpeedRpm / 60.0;
    r.resonanceLowerRatio = resonanceLowerRatio(r.lineLoadNmm);
    r.subcriticalEndRpm = r.resonanceLowerRatio * r.resonanceSpeedRpm;
    r.mainResonanceEndRpm = 1.15 * r.resonanceSpeedRpm;
    r.supercriticalStartRpm = 1.5 * r.resonanceSpeedRpm;
}

// The allowable deviations of the larger gear, whose tolerances are the wider.
void deriveTolerances(const IsoInputs& in, IsoDynamicFactor& r, double cosAlpha) {
    const int accuracyClass = in.rating.accuracyClass;
    const double largerDiameter = std::max(r.pinion.reference, r.wheel.reference);
    r.pitchToleranceUnrounded = singlePitchToleranceUm(largerDiameter, in.moduleMm, accuracyClass);
    r.pitchTolerance = roundedToleranceUm(r.pitchToleranceUnrounded);
    r.profileToleranceUnrounded = profileFormToleranceUm(in.moduleMm, accuracyClass);
    r.profileTolerance = roundedToleranceUm(r.profileToleranceUnrounded);
    r.basePitchDeviation = r.pitchTolerance * cosAlpha;
}

// |1 − c′·min(C_a1 + C_f2, C_a2 + C_f1)/w|, the stiffness variation left by the reliefs.
double reliefTerm(double singleStiffness, double lineLoad, double tip1, double tip2, double root1,
                  double root2) {
    return std::abs(1.0 - singleStiffness * std::min(tip1 + root2, tip2 + root1) / lineLoad);
}

void deriveStiffnessVariation(const IsoInputs& in, IsoDynamicFactor& r) {
    const IsoRating& rating = in.rating;
    r.runningInTipReliefUm = runningInTipReliefUm(rating.sigmaHlim);
    r.pinionTipReliefUm = rating.pinionTipReliefUm.value_or(r.runningInTipReliefUm);
    r.wheelTipReliefUm = rating.wheelTipReliefUm.value_or(r.runningInTipReliefUm);
    r.bkFromRelief = rating.accuracyClass <= kCoarsestClassWithRelief;
    r.bk = r.bkFromRelief
               ? reliefTerm(r.singleStiffness, r.lineLoadNmm, r.pinionTipReliefUm,
                            r.wheelTipReliefUm, rating.pinionRootReliefUm, rating.wheelRootReliefUm)
               : 1.0;
    // Gears without deviations wear no running-in relief: only a designed one counts.
    r.bkDeviationFree = reliefTerm(
        r.singleStiffness, r.lineLoadNmm, rating.pinionTipReliefUm.value_or(0.0),
        rating.wheelTipReliefUm.value_or(0.0), rating.pinionRootReliefUm, rating.wheelRootReliefUm);
}

}  // namespace

IsoKvAtSpeed isoKvAtSpeed(const IsoInputs& in, const IsoDynamicFactor& r, double speedRpm) {
    const double pi = kPi;
    const IsoRating& rating = in.rating;
    IsoKvAtSpeed at;
    at.speedRpm = speedRpm;
    at.pitchLineSpeedMs = pi * r.pinion.reference * speedRpm / 60000.0;
    at.speedParameterMs = methodSpeedParameter(at.pitchLineSpeedMs, in.pinionTeeth, in.wheelTeeth);
    at.resonanceRatio = speedRpm / r.resonanceSpeedRpm;
    at.range = speedRange(at.resonanceRatio, r.resonanceLowerRatio);

    at.pitchAllowanceUm = runningInAllowanceUm(rating.materialGroup, rating.sigmaHlim,
                                               r.basePitchDeviation, at.pitchLineSpeedMs);
    at.profileAllowanceUm = runningInAllowanceUm(rating.materialGroup, rating.sigmaHlim,
                                                 r.profileTolerance, at.pitchLineSpeedMs);
    at.effectivePitchDeviationUm = r.basePitchDeviation - at.pitchAllowanceUm;
    at.effectiveProfileDeviationUm = r.profileTolerance - at.profileAllowanceUm;
    at.excitation.bp = r.singleStiffness * at.effectivePitchDeviationUm / r.lineLoadNmm;
    at.excitation.bf = r.singleStiffness * at.effectiveProfileDeviationUm / r.lineLoadNmm;
    at.excitation.bk = r.bk;

    const IsoDynamicCoefficients& c = r.coefficients;
    at.subcriticalSlope = subcriticalSlope(c, at.excitation);
    at.mainResonanceFactor = mainResonanceFactor(c, at.excitation);
    at.supercriticalFactor = supercriticalFactor(c, at.excitation);
    at.kvRaw = methodBFactor(at.resonanceRatio, r.resonanceLowerRatio, c, at.excitation);
    at.kvLimited = limitedFactor(at.kvRaw, at.range);

    const IsoExcitation deviationFree{0.0, 0.0, r.bkDeviationFree};
    at.kvDeviationFreeRaw =
        methodBFactor(at.resonanceRatio, r.resonanceLowerRatio, c, deviationFree);
    at.kvDeviationFreeLimited = limitedFactor(at.kvDeviationFreeRaw, at.range);

    if (at.speedParameterMs < kMethodCSpeedLimit) {
        at.kvMethodCRaw = methodCFactor(rating.accuracyClass, r.lineLoadNmm, at.speedParameterMs);
        if (at.kvMethodCRaw) at.kvMethodCLimited = std::clamp(*at.kvMethodCRaw, 1.0, 2.0);
    }
    return at;
}

IsoDynamicFactor computeIsoDynamicFactor(const IsoInputs& in) {
    const double pi = kPi;
    const double cosAlpha = std::cos(pi * in.pressureAngleDeg * (1.0 / 180.0));
    IsoDynamicFactor r;
    r.pinion = gearDiameters(in.pinionTeeth, in.moduleMm, cosAlpha, in.pinionTipDiameterMm,
                             in.pinionRootDiameterMm);
    r.wheel = gearDiameters(in.wheelTeeth, in.moduleMm, cosAlpha, in.wheelTipDiameterMm,
                            in.wheelRootDiameterMm);
    r.gearRatio = static_cast<double>(in.wheelTeeth) / static_cast<double>(in.pinionTeeth);

    // K_γ = 1: a single load path.
    r.tangentialLoadN = 2000.0 * in.pinionTorqueNm / r.pinion.reference;
    r.lineLoadNmm = r.tangentialLoadN * in.rating.applicationFactor / in.faceWidthMm;

    deriveStiffness(in, r);
    deriveResonance(in, r, pi);
    deriveTolerances(in, r, cosAlpha);
    deriveStiffnessVariation(in, r);
    r.coefficients = dynamicCoefficients(in.contactRatio);
    r.operating = isoKvAtSpeed(in, r, in.pinionSpeedRpm);
    r.remarks = isoRemarks(in, r);
    return r;
}

std::vector<IsoKvAtSpeed> isoKvCurve(const IsoInputs& inputs,
                                     const std::vector<double>& speedsRpm) {
    const IsoDynamicFactor fixed = computeIsoDynamicFactor(inputs);
    std::vector<IsoKvAtSpeed> curve;
    curve.reserve(speedsRpm.size());
    for (double speed : speedsRpm) curve.push_back(isoKvAtSpeed(inputs, fixed, speed));
    return curve;
}

}  // namespace kinevar
