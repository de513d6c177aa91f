#include "iso/iso_from_case.h"

#include <algorithm>
#include <string_view>

#include "model/case_fields.h"

namespace kinevar {
namespace {

constexpr double kRackDedendumCoef = 1.25;

// The IsoInputs members that are a case input as it stands, by the input's key.
struct CaseInputOfIso {
    std::string_view isoField;
    std::string_view caseKey;
};
constexpr CaseInputOfIso kCaseInputsOfIso[] = {
    {"pinionTeeth", "pinionTeeth"},
    {"wheelTeeth", "wheelTeeth"},
    {"moduleMm", "moduleMm"},
    {"pressureAngleDeg", "pressureAngleDeg"},
    {"pinionDensity", "pinionDensity"},
    {"wheelDensity", "wheelDensity"},
    {"pinionTorqueNm", "motorTorque"},
    {"pinionSpeedRpm", "inputSpeedRpm"},
    {"accuracyClass", "isoAccuracyClass"},
    {"sigmaHlim", "isoSigmaHlim"},
    {"applicationFactor", "isoApplicationFactor"},
};

}  // namespace

IsoInputs isoInputsFromCase(const GearPairCase& c, const IsoRating& rating) {
    IsoInputs in;
    in.pinionTeeth = c.pinionTeeth;
    in.wheelTeeth = c.wheelTeeth;
    in.moduleMm = c.moduleMm;
    in.pressureAngleDeg = c.pressureAngleDeg;
    in.faceWidthMm = std::min(c.pinionWidthMm, c.wheelWidthMm);
    const double pinionReference = c.moduleMm * c.pinionTeeth;
    const double wheelReference = c.moduleMm * c.wheelTeeth;
    in.pinionTipDiameterMm = pinionReference + 2.0 * c.pinionAddendumCoef * c.moduleMm;
    in.wheelTipDiameterMm = wheelReference + 2.0 * c.wheelAddendumCoef * c.moduleMm;
    in.pinionRootDiameterMm = pinionReference - 2.0 * kRackDedendumCoef * c.moduleMm;
    in.wheelRootDiameterMm = wheelReference - 2.0 * kRackDedendumCoef * c.moduleMm;
    in.pinionRimInnerDiameterMm = 0.0;
    in.wheelRimInnerDiameterMm = 0.0;
    in.pinionProfileShift = 0.0;
    in.wheelProfileShift = 0.0;
    in.rackDedendumCoef = kRackDedendumCoef;
    in.pinionDensity = c.pinionDensity;
    in.wheelDensity = c.wheelDensity;
    in.contactRatio = c.contactAngle / c.pitchAngle;
    in.pinionTorqueNm = c.motorTorqueSi;
    in.pinionSpeedRpm = c.inputSpeedRpm;
    in.rating = rating;
    return in;
}

IsoProfileRelief designedProfileRelief(const GearPairCase& c) {
    // Only the tooth-geometry model's profiles are modified, at the tip only.
    if (c.meshModel != MeshModelKind::Geometric) return {};
    const auto designed = [](double um) { return um > 0.0 ? std::optional(um) : std::nullopt; };
    return {designed(c.pinionTipReliefUm), designed(c.wheelTipReliefUm), 0.0, 0.0};
}

IsoRating isoRatingOfCase(const GearPairCase& c) {
    IsoRating rating;
    rating.accuracyClass = c.isoAccuracyClass;
    rating.materialGroup = c.isoMaterial;
    rating.sigmaHlim = c.isoSigmaHlim;
    rating.applicationFactor = c.isoApplicationFactor;
    const IsoProfileRelief relief = designedProfileRelief(c);
    rating.pinionTipReliefUm = relief.pinionTipUm;
    rating.wheelTipReliefUm = relief.wheelTipUm;
    rating.pinionRootReliefUm = relief.pinionRootUm;
    rating.wheelRootReliefUm = relief.wheelRootUm;
    return rating;
}

IsoInputs isoInputsOfCase(const GearPairCase& derived) {
    return isoInputsFromCase(derived, isoRatingOfCase(derived));
}

std::vector<IsoInputProblem> isoCaseProblems(const IsoInputs& inputs) {
    std::vector<IsoInputProblem> problems = checkIsoInputs(inputs);
    for (IsoInputProblem& problem : problems)
        for (const CaseInputOfIso& known : kCaseInputsOfIso)
            if (problem.field == known.isoField) {
                const std::string prefix = problem.field + " = ";
                const std::string key(known.caseKey);
                if (problem.message.starts_with(prefix))
                    problem.message =
                        describeField(key) + " = " + problem.message.substr(prefix.size());
                problem.field = key;
            }
    return problems;
}

}  // namespace kinevar
