// The inputs of the tooth-geometry mesh model, in SI units and independent of the case file: what
// a pair of spur gears cut by a standard rack (no profile shift) needs to give the stiffness of
// each tooth pair along its path of contact and the gap that a tip relief leaves between flanks.
#pragma once

#include <optional>
#include <string_view>

namespace kinevar::teeth {

// The shape of a tip relief; the value is the exponent of the relief curve.
enum class ReliefShape : int { Linear = 1, Parabolic = 2 };

// "linear" or "parabolic"; nothing for any other name.
std::optional<ReliefShape> reliefShapeFromName(std::string_view name);
std::string_view reliefShapeName(ReliefShape shape);

// Material removed at the tip of a gear's teeth, growing from the start of the relief to the tip.
struct TipRelief {
    double amount = 0.0;          // C_a [m], at the tip
    double lengthFraction = 1.0;  // lambda in (0, 1]: 1 relieves from the highest point of
                                  // single contact to the tip ("long"), 0.5 half that ("short")
    ReliefShape shape = ReliefShape::Linear;
};

struct GearTeeth {
    int teeth = 0;
    double tipRadius = 0.0;   // r_a [m]
    double faceWidth = 0.0;   // [m]
    double young = 0.0;       // E [Pa]
    double poisson = 0.0;     // nu
    double bodyRadius = 0.0;  // r_int [m]: the gear body is held rigid at this radius
    TipRelief relief;
};

struct ToothPairInputs {
    GearTeeth pinion;                     // the driving gear
    GearTeeth wheel;                      // the driven gear
    double module = 0.0;                  // m [m]
    double pressureAngle = 0.0;           // alpha0, of the tool [rad]
    double centerDistance = 0.0;          // a_w, operating [m]
    double operatingPressureAngle = 0.0;  // alpha_w [rad]
    double toolDedendumCoef = 1.25;       // h_a0*: the tool's addendum (the gear's dedendum) / m
    double toolTipRadiusCoef = 0.38;      // rho*: the tool's tip radius / m
};

// Width over which the flanks touch: the narrower gear's.
double contactWidth(const ToothPairInputs& pair);

// Radius of the circle at which a gear's base circle ends, r_b = (m z / 2) cos alpha0.
double baseRadius(const ToothPairInputs& pair, const GearTeeth& gear);

// Half the tooth's angle on its base circle, alpha2 = pi / (2 z) + inv alpha0 (no profile
// shift) [rad].
double baseHalfAngle(const ToothPairInputs& pair, const GearTeeth& gear);

// Root radius of a rack-cut gear without profile shift, r_f = m z / 2 - h_a0* m.
double rootRadius(const ToothPairInputs& pair, const GearTeeth& gear);

}  // namespace kinevar::teeth
