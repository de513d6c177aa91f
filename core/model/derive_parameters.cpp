#include "model/derive_parameters.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "model/power.h"
#include "model/units.h"

namespace kinevar {
namespace {

constexpr std::int32_t kMinTeeth = 18;

void makePositive(double& value) {
    if (value < 0.0) value = value * -1.0;
}

// The inputs of one shaft, in mm: the spans from its gear to the outer and to the inner
// bearing, the inner bearing to the motor or load, and the diameter.
struct ShaftInputsMm {
    double& outerSpan;
    double& innerSpan;
    double& toDrive;
    double& diameter;
};

// A negative length is replaced by half the face width of the shaft's gear, never negated.
void deriveShaftGeometry(ShaftInputsMm shaft, double gearWidthMm, double& outerSpan,
                         double& innerSpan, double& torsionLength, double& diameter) {
    for (double* length : {&shaft.outerSpan, &shaft.innerSpan, &shaft.toDrive})
        if (*length < 0.0) *length = gearWidthMm * 0.5;
    outerSpan = shaft.outerSpan * 0.001;
    innerSpan = shaft.innerSpan * 0.001;
    torsionLength = (shaft.toDrive + shaft.innerSpan) * 0.001;
    makePositive(shaft.diameter);
    diameter = shaft.diameter * 0.001;
}

// Steps before the form refresh: normalisation and the SI conversions.
void normaliseAndConvert(GearPairCase& c, double pi) {
    if (c.pinionTeeth < kMinTeeth) c.pinionTeeth = kMinTeeth;
    if (c.wheelTeeth < kMinTeeth) c.wheelTeeth = kMinTeeth;
    c.z1 = c.pinionTeeth;
    c.z2 = c.wheelTeeth;

    makePositive(c.pressureAngleDeg);
    c.alpha = pi * c.pressureAngleDeg * (1.0 / 180.0);

    makePositive(c.moduleMm);
    c.module = c.moduleMm * 0.001;

    if (c.pinionWidthMm < 0.0) c.pinionWidthMm = c.z1 * c.moduleMm * 0.05;
    if (c.wheelWidthMm < 0.0) c.wheelWidthMm = c.z2 * c.moduleMm * 0.05;
    c.b1 = c.pinionWidthMm * 0.001;
    c.b2 = c.wheelWidthMm * 0.001;

    makePositive(c.pinionAddendumCoef);
    makePositive(c.wheelAddendumCoef);
    c.ha1 = c.pinionAddendumCoef * c.module;
    c.ha2 = c.wheelAddendumCoef * c.module;

    // The tooth sum is taken exactly (in 64 bits), so that huge counts cannot overflow.
    const double toothSum = static_cast<double>(std::int64_t{c.pinionTeeth} + c.wheelTeeth);
    const double a0 = toothSum * c.moduleMm * 0.5;
    if (a0 > c.centerDistanceMm) c.centerDistanceMm = a0;
    const double aMax = (c.ha2 + c.ha1) * 1000.0 + a0;
    if (aMax < c.centerDistanceMm) c.centerDistanceMm = aMax;
    c.aw = c.centerDistanceMm * 0.001;

    makePositive(c.pinionDensity);
    makePositive(c.wheelDensity);
    c.rho1 = c.pinionDensity;
    c.rho2 = c.wheelDensity;

    const double p1 = power(c.module * c.z1 * 0.5, 2.0);
    const double p2 = power(c.module * c.z2 * 0.5, 2.0);
    c.m1 = p1 * c.rho1 * c.b1 * pi;
    c.m2 = p2 * c.rho2 * c.b2 * pi;
    c.J1 = c.m1 * p1 * 0.5;
    c.J2 = c.m2 * p2 * 0.5;

    makePositive(c.pinionYoung);
    makePositive(c.wheelYoung);
    makePositive(c.pinionPoisson);
    makePositive(c.wheelPoisson);

    makePositive(c.pinionDampingCoef);
    makePositive(c.wheelDampingCoef);
    c.zeta1 = c.pinionDampingCoef;

    makePositive(c.maxMeshStiffness);
    c.kMax = c.maxMeshStiffness;

    makePositive(c.inputSpeedRpm);
    c.omega = radiansPerSecond(c.inputSpeedRpm);

    makePositive(c.friction1);
    makePositive(c.friction2);
    makePositive(c.friction3);
    c.mu1 = c.friction1;
    c.mu2 = c.friction2;
    c.mu3 = c.friction3;

    makePositive(c.motorTorque);
    c.motorTorqueSi = c.motorTorque;
    makePositive(c.loadTorque);
    c.loadTorqueSi = c.loadTorque;

    makePositive(c.motorInertia);
    makePositive(c.loadInertia);
    c.motorInertiaSi = c.motorInertia;
    c.loadInertiaSi = c.loadInertia;

    deriveShaftGeometry({c.shaft1L11Mm, c.shaft1L12Mm, c.shaft1L13Mm, c.shaft1DiameterMm},
                        c.pinionWidthMm, c.s1L1, c.s1L2, c.s1L23, c.d1);
    deriveShaftGeometry({c.shaft2L21Mm, c.shaft2L22Mm, c.shaft2L23Mm, c.shaft2DiameterMm},
                        c.wheelWidthMm, c.s2L1, c.s2L2, c.s2L23, c.d2);

    makePositive(c.shaft1Density);
    makePositive(c.shaft2Density);
    makePositive(c.shaft1Poisson);
    makePositive(c.shaft2Poisson);
    makePositive(c.shaft1DampingCoef);
    makePositive(c.shaft2DampingCoef);
    makePositive(c.shaft1Young);
    makePositive(c.shaft2Young);
    c.nuS1 = c.shaft1Poisson;
    c.nuS2 = c.shaft2Poisson;
    c.eS1 = c.shaft1Young;
    c.eS2 = c.shaft2Young;

    c.timeStep = ((1.0 / static_cast<double>(c.pointsPerTurn)) / c.omega) * pi * 2.0;
}

double involute(double angle) {
    return std::tan(angle) - angle;
}

// Lateral stiffness 3 E I L^3 / (a^3 b^3) at a point load on a beam built in at both bearings,
// a and b the spans to them, L = a + b, I = pi R^4 / 4.
double bendingStiffness(double a, double b, double diameter, double young, double pi) {
    const double radius = diameter * 0.5;
    return power(a + b, 3.0) * power(radius, 4.0) * young * pi * 0.75 / power(a * b, 3.0);
}

// Torsional stiffness G Ip / L with G = E / (2 (1 + nu)) and Ip = pi R^4 / 2.
double torsionStiffness(double length, double diameter, double young, double poisson, double pi) {
    const double radius = diameter * 0.5;
    return power(radius, 4.0) * young * pi * 0.25 / ((poisson + 1.0) * length);
}

// Steps after the form refresh: operating geometry of the mesh, backlash and the shafts.
void deriveOperatingGeometry(GearPairCase& c, double pi) {
    c.r1 = c.module * c.z1 * 0.5;
    c.r2 = c.module * c.z2 * 0.5;

    // Operating pitch radii; both fall back to the tip radii when either would lie outside.
    const double q = c.aw / (c.r2 + c.r1);
    c.rw1 = c.r1 * q;
    const double ra1 = c.r1 + c.ha1;
    const double ra2 = c.r2 + c.ha2;
    if (c.rw1 > ra1) {
        c.rw1 = ra1;
        c.rw2 = ra2;
    } else {
        c.rw2 = c.r2 * q;
        if (c.rw2 > ra2) {
            c.rw1 = ra1;
            c.rw2 = ra2;
        }
    }

    c.alphaW = std::acos(std::cos(c.alpha) / q);

    double gA = std::sqrt(power(ra2, 2.0) - power(std::cos(c.alphaW) * c.rw2, 2.0)) -
                std::sin(c.alphaW) * c.rw2;
    double gR = std::sqrt(power(ra1, 2.0) - power(std::cos(c.alphaW) * c.rw1, 2.0)) -
                std::sin(c.alphaW) * c.rw1;
    if (c.rw1 == ra1 && c.rw2 == ra2) {
        gA = 0.0;
        gR = 0.0;
    }
    c.approachAngle = gA / (std::cos(c.alphaW) * c.rw1);
    c.recessAngle = gR / (std::cos(c.alphaW) * c.rw1);

    c.rollAtEngagement = std::tan(c.alphaW) - c.approachAngle;
    c.contactAngle = c.recessAngle + c.approachAngle;
    c.pitchAngle = (pi / c.z1) * 2.0;

    c.backlash = (involute(c.alphaW) - involute(c.alpha)) * c.aw * 2.0;

    c.shaft1BendingStiffness = bendingStiffness(c.s1L1, c.s1L2, c.d1, c.eS1, pi);
    c.shaft1TorsionStiffness = torsionStiffness(c.s1L23, c.d1, c.eS1, c.nuS1, pi);
    c.shaft2BendingStiffness = bendingStiffness(c.s2L1, c.s2L2, c.d2, c.eS2, pi);
    c.shaft2TorsionStiffness = torsionStiffness(c.s2L23, c.d2, c.eS2, c.nuS2, pi);

    c.shaft1TorsionDamping = 100.0;
    c.shaft1LateralDamping = 100.0;
    c.shaft2TorsionDamping = 100.0;
    c.shaft2LateralDamping = 100.0;
}

}  // namespace

void deriveParameters(GearPairCase& gearCase) {
    const double pi = kPi;
    normaliseAndConvert(gearCase, pi);
    deriveOperatingGeometry(gearCase, pi);
}

}  // namespace kinevar
