#include "check/input_sources.h"

#include <cmath>
#include <limits>

#include "model/case_fields.h"

namespace kinevar {
namespace {

double inputValue(const GearPairCase& c, std::string_view key) {
    return numericValue(c, *findInputField(key));
}

// How far a value lies from its default, as the logarithm of their ratio.
double distanceFromDefault(double value, double byDefault) {
    const double a = std::fabs(value);
    const double b = std::fabs(byDefault);
    if (a == b) return 0.0;
    if (a == 0.0 || b == 0.0 || !std::isfinite(a)) return std::numeric_limits<double>::infinity();
    return std::fabs(std::log(a / b));
}

}  // namespace

const std::vector<DerivedSource>& derivedSources() {
    const std::vector<std::string_view> geometry = {
        "pressureAngleDeg", "centerDistanceMm",   "moduleMm",         "pinionTeeth",
        "wheelTeeth",       "pinionAddendumCoef", "wheelAddendumCoef"};
    const std::vector<std::string_view> pinionBody = {"moduleMm", "pinionTeeth", "pinionDensity",
                                                      "pinionWidthMm"};
    const std::vector<std::string_view> wheelBody = {"moduleMm", "wheelTeeth", "wheelDensity",
                                                     "wheelWidthMm"};
    static const std::vector<DerivedSource> sources = {
        {"alpha", {"pressureAngleDeg"}},
        {"module", {"moduleMm"}},
        {"aw", {"centerDistanceMm", "moduleMm"}},
        {"m1", pinionBody},
        {"m2", wheelBody},
        {"J1", pinionBody},
        {"J2", wheelBody},
        {"kMax", {"maxMeshStiffness"}},
        {"omega", {"inputSpeedRpm"}},
        {"timeStep", {"pointsPerTurn", "inputSpeedRpm"}},
        {"motorTorqueSi", {"motorTorque"}},
        {"loadTorqueSi", {"loadTorque"}},
        {"motorInertiaSi", {"motorInertia"}},
        {"loadInertiaSi", {"loadInertia"}},
        {"mu1", {"friction1"}},
        {"mu2", {"friction2"}},
        {"mu3", {"friction3"}},
        {"r1", {"moduleMm", "pinionTeeth"}},
        {"r2", {"moduleMm", "wheelTeeth"}},
        {"rw1", geometry},
        {"rw2", geometry},
        {"alphaW", geometry},
        {"approachAngle", geometry},
        {"recessAngle", geometry},
        {"rollAtEngagement", geometry},
        {"pitchAngle", {"pinionTeeth"}},
        {"backlash", geometry},
        {"shaft1BendingStiffness",
         {"shaft1L11Mm", "shaft1L12Mm", "shaft1DiameterMm", "shaft1Young"}},
        {"shaft1TorsionStiffness",
         {"shaft1L12Mm", "shaft1L13Mm", "shaft1DiameterMm", "shaft1Young", "shaft1Poisson"}},
        {"shaft2BendingStiffness",
         {"shaft2L21Mm", "shaft2L22Mm", "shaft2DiameterMm", "shaft2Young"}},
        {"shaft2TorsionStiffness",
         {"shaft2L22Mm", "shaft2L23Mm", "shaft2DiameterMm", "shaft2Young", "shaft2Poisson"}},
    };
    return sources;
}

const DerivedSource& derivedSource(std::string_view name) {
    for (const DerivedSource& source : derivedSources())
        if (source.name == name) return source;
    return derivedSources().front();
}

std::string_view likeliestCause(const GearPairCase& c,
                                const std::vector<std::string_view>& inputs) {
    const GearPairCase defaults;
    std::string_view cause = inputs.front();
    double farthest = -1.0;
    for (std::string_view key : inputs) {
        const double distance = distanceFromDefault(inputValue(c, key), inputValue(defaults, key));
        if (distance > farthest) {
            farthest = distance;
            cause = key;
        }
    }
    return cause;
}

std::string otherInputsText(const GearPairCase& c, const std::vector<std::string_view>& inputs,
                            std::string_view named) {
    std::string text;
    for (std::string_view key : inputs) {
        if (key == named) continue;
        if (!text.empty()) text += ", ";
        text += describeField(std::string(key)) + " = " + fieldValueText(c, std::string(key));
    }
    return text;
}

}  // namespace kinevar
