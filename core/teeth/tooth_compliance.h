// The compliance of one gear's tooth to a unit load along the line of action, by the
// potential-energy method: bending, shear and axial compression of the tooth taken as a
// non-uniform cantilever (the involute, and a straight flank below the base circle when the root
// circle lies inside it), and the deflection of the gear body under the tooth after Sainsot,
// Velex and Duverger (2004).
//
// Angles after the usual parametrisation of the involute: alpha2 is half the tooth angle on the
// base circle, pi / (2 z) + inv alpha0; the load angle alpha1 of a contact point is its roll
// angle minus alpha2; the section of the tooth at parameter alpha (from -alpha1 at the contact
// point down to the root) has half-thickness r_b h(alpha), h = sin alpha + (alpha2 - alpha) cos
// alpha, and lies at r_b (cos alpha - (alpha2 - alpha) sin alpha) from the gear's centre.
#pragma once

#include "teeth/tooth_pair_inputs.h"

namespace kinevar::teeth {

// The fit of the body compliance, L*, M*, P*, Q* at the gear's h_f and theta_f. It was made for
// 1.4 <= h_f <= 7 and 0.01 <= theta_f <= 0.12 rad; outside that range it is extrapolated.
struct FoundationFit {
    double rootToBody = 0.0;     // h_f = r_f / r_int
    double rootHalfAngle = 0.0;  // theta_f [rad], half the tooth angle on the root circle
    double rootChord = 0.0;      // S_f = 2 r_f theta_f [m]
    double l = 0.0, m = 0.0, p = 0.0, q = 0.0;
    bool rootToBodyInRange = true;
    bool rootHalfAngleInRange = true;
};

FoundationFit foundationFit(double rootRadius, double bodyRadius, double rootHalfAngle);

// theta_f = (1/z) [pi/2 + 2 (h_a0* - rho*) tan alpha0 + 2 rho* / cos alpha0] for a rack-cut tooth.
double rootHalfAngle(int teeth, double pressureAngle, double toolDedendumCoef,
                     double toolTipRadiusCoef);

// Everything about one gear's tooth that does not depend on where the contact is.
struct ToothModel {
    double baseRadius = 0.0;     // r_b [m]
    double rootRadius = 0.0;     // r_f [m]
    double halfAngle = 0.0;      // alpha2 [rad]
    double young = 0.0;          // E [Pa]
    double poisson = 0.0;        // nu
    double width = 0.0;          // b, the contact width [m]
    bool straightRoot = false;   // r_f < r_b: a straight flank joins the base circle to the root
    double involuteEnd = 0.0;    // alpha at the lower end of the involute [rad]
    double rootSine = 0.0;       // sin alpha3 = r_b sin alpha2 / r_f (straight root only)
    double straightDepth = 0.0;  // d1 = cos alpha2 - (r_f / r_b) cos alpha3 (straight root)
    FoundationFit foundation;
};

ToothModel toothModel(const ToothPairInputs& pair, const GearTeeth& gear);

// Compliances [m/N] of the tooth to a unit load along the line of action.
struct ToothCompliances {
    double bending = 0.0;
    double shear = 0.0;
    double axial = 0.0;
    double foundation = 0.0;

    double total() const { return bending + shear + axial + foundation; }
};

// The whole tooth at load angle alpha1: involute, straight root when there is one, foundation.
ToothCompliances toothCompliances(const ToothModel& tooth, double loadAngle);

// The parts, apart so that each can be checked on its own: the involute by 32-point quadrature,
// the straight root in closed form, and the foundation term.
ToothCompliances involuteCompliances(const ToothModel& tooth, double loadAngle);
ToothCompliances straightRootCompliances(const ToothModel& tooth, double loadAngle);
double foundationCompliance(const ToothModel& tooth, double loadAngle);

}  // namespace kinevar::teeth
