#include "iso/iso_from_case.h"

#include <algorithm>

namespace kinevar {
namespace {

constexpr double kRackDedendumCoef = 1.25;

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

}  // namespace kinevar
