// The periodic mesh: a stiffness that follows the tooth pairs in contact as the pinion turns, and
// a clearance function for the backlash. Every value is a function of one state (the pinion angle
// and the mesh deflection), so the step loop and the post-pass agree exactly.
//
// Notation: p the angular pitch, c the pinion rotation while one pair is in contact, eps = c / p
// the contact ratio, rho the single-contact stiffness over the double-contact one, r the width
// of each stiffness transition as a fraction of p, g the free play.
#pragma once

#include "mesh/contact.h"

namespace kinevar {

struct PeriodicMesh {
    double pitchAngle = 0.0;          // p [rad]
    double contactAngle = 0.0;        // c [rad]
    double kMax = 0.0;                // double-contact stiffness [N/m]
    double singleContactRatio = 0.5;  // rho, 0 < rho <= 1
    double transitionWidth = 0.0;     // r, fraction of p; 0 is a rectangular wave
    double freePlay = 0.0;            // g = max(0, backlash cos(alphaW)) [m]
};

// Mesh phase in [0, p) for any pinion angle, of either sign.
double meshPhase(const PeriodicMesh& mesh, double pinionAngle);

// Tooth pairs in contact at a phase: 0 in a gap (only when eps < 1).
int pairsInContact(const PeriodicMesh& mesh, double phase);

// Stiffness level at a phase as a fraction of kMax: 0, rho or 1 (with linear ramps when r > 0).
double zoneLevel(const PeriodicMesh& mesh, double phase);

// Stiffness, clearance offset and region at a phase and a mesh deflection.
MeshContact meshContact(const PeriodicMesh& mesh, double phase, double deflection);

// Mean stiffness over one mesh period [N/m].
double meanStiffness(const PeriodicMesh& mesh);

}  // namespace kinevar
