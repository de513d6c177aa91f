// One simulation case: the 44 inputs of the form (in the form's units) and the model quantities
// that deriveParameters computes from them (SI units). Plain data plus the read-only mesh
// functions and matrix builders, which are defined in mesh/.
#pragma once

#include <cstdint>

#include "model/iso_material.h"
#include "model/mesh_model_kind.h"

namespace kinevar {

struct GearPairCase {
    // ---- Derived quantities (SI), set by deriveParameters ----
    double z1 = 0.0;                      // pinion tooth count as a real
    double z2 = 0.0;                      // wheel tooth count as a real
    double r1 = 0.0;                      // pinion reference pitch radius [m]
    double r2 = 0.0;                      // wheel reference pitch radius [m]
    double rw1 = 0.0;                     // pinion operating pitch radius [m]
    double rw2 = 0.0;                     // wheel operating pitch radius [m]
    double b1 = 0.0;                      // pinion face width [m]
    double b2 = 0.0;                      // wheel face width [m]
    double alpha = 0.0;                   // reference pressure angle [rad]
    double alphaW = 0.0;                  // operating pressure angle [rad]
    double ha1 = 0.0;                     // pinion addendum [m]
    double ha2 = 0.0;                     // wheel addendum [m]
    double rho1 = 0.0;                    // pinion density [kg/m^3]
    double rho2 = 0.0;                    // wheel density [kg/m^3]
    double m1 = 0.0;                      // pinion mass [kg]
    double m2 = 0.0;                      // wheel mass [kg]
    double J1 = 0.0;                      // pinion polar moment of inertia [kg m^2]
    double J2 = 0.0;                      // wheel polar moment of inertia [kg m^2]
    double zeta1 = 0.0;                   // mesh damping coefficient
    double module = 0.0;                  // module [m]
    double backlash = 0.0;                // operating backlash [m]
    double aw = 0.0;                      // operating centre distance [m]
    double kMax = 0.0;                    // maximum mesh stiffness [N/m]
    double omega = 0.0;                   // input shaft speed [rad/s]
    double rollAtEngagement = 0.0;        // involute roll angle where a pair engages [rad]
    double contactAngle = 0.0;            // pinion rotation while one pair is in contact [rad]
    double pitchAngle = 0.0;              // angular pitch of the pinion [rad]
    double approachAngle = 0.0;           // pinion rotation during the approach [rad]
    double recessAngle = 0.0;             // pinion rotation during the recess [rad]
    double mu1 = 0.0;                     // friction at the start of contact
    double mu2 = 0.0;                     // friction at the pitch point
    double mu3 = 0.0;                     // friction at the end of contact
    double motorTorqueSi = 0.0;           // motor torque [N m]
    double loadTorqueSi = 0.0;            // load torque [N m]
    double motorInertiaSi = 0.0;          // motor inertia [kg m^2]
    double loadInertiaSi = 0.0;           // load inertia [kg m^2]
    double s1L1 = 0.0;                    // length L11 [m]
    double s1L2 = 0.0;                    // length L12 [m]
    double s1L23 = 0.0;                   // torsion length of shaft 1, L12 + L13 [m]
    double d1 = 0.0;                      // diameter of shaft 1 [m]
    double s2L1 = 0.0;                    // length L21 [m]
    double s2L2 = 0.0;                    // length L22 [m]
    double s2L23 = 0.0;                   // torsion length of shaft 2, L22 + L23 [m]
    double d2 = 0.0;                      // diameter of shaft 2 [m]
    double eS1 = 0.0;                     // Young's modulus of shaft 1 [Pa]
    double eS2 = 0.0;                     // Young's modulus of shaft 2 [Pa]
    double nuS1 = 0.0;                    // Poisson's ratio of shaft 1
    double nuS2 = 0.0;                    // Poisson's ratio of shaft 2
    double shaft1BendingStiffness = 0.0;  // lateral stiffness of shaft 1 at the pinion [N/m]
    double shaft1TorsionStiffness = 0.0;  // torsional stiffness, pinion to motor [N m/rad]
    double shaft2BendingStiffness = 0.0;  // lateral stiffness of shaft 2 at the wheel [N/m]
    double shaft2TorsionStiffness = 0.0;  // torsional stiffness, wheel to load [N m/rad]
    double shaft1LateralDamping = 0.0;    // [N s/m]
    double shaft1TorsionDamping = 0.0;    // [N m s/rad]
    double shaft2LateralDamping = 0.0;    // [N s/m]
    double shaft2TorsionDamping = 0.0;    // [N m s/rad]
    double timeStep = 0.0;                // integration time step [s]

    // ---- Inputs, in the form's units ----
    std::int32_t pointsPerTurn = 5000;  // time steps per revolution of the input shaft
    std::int32_t turnCount = 2;         // revolutions of the input shaft to simulate
    std::int32_t pinionTeeth = 35;      // tooth count of the pinion (driving gear)
    std::int32_t wheelTeeth = 40;       // tooth count of the wheel (driven gear)
    double pinionDensity = 7800.0;      // [kg/m^3]
    double wheelDensity = 7800.0;       // [kg/m^3]
    double pinionPoisson = 0.3;         // feeds no model quantity
    double wheelPoisson = 0.3;          // feeds no model quantity
    double pinionAddendumCoef = 1.0;    // addendum = coefficient x module
    double wheelAddendumCoef = 1.0;
    double pinionWidthMm = 30.0;      // face width [mm]
    double wheelWidthMm = 30.0;       // face width [mm]
    double pinionDampingCoef = 0.1;   // the mesh damping coefficient
    double wheelDampingCoef = 0.1;    // feeds no model quantity
    double centerDistanceMm = 151.0;  // operating centre distance [mm]
    double moduleMm = 4.0;            // [mm]
    double pressureAngleDeg = 20.0;   // reference pressure angle [degrees]
    double maxMeshStiffness = 3.2e8;  // [N/m]
    double inputSpeedRpm = 2000.0;    // [rev/min]
    double motorTorque = 100.0;       // [N m]
    double loadTorque = 114.28;       // [N m]
    double pinionYoung = 2.0e11;      // [Pa] as typed; feeds no model quantity
    double wheelYoung = 2.0e11;       // [Pa] as typed; feeds no model quantity
    double loadInertia = 0.3;         // [kg m^2]
    double motorInertia = 0.006;      // [kg m^2]
    double friction1 = 0.0;           // friction coefficient at the start of contact
    double friction2 = 0.0;           // at the pitch point
    double friction3 = 0.0;           // at the end of contact
    double shaft1L11Mm = 50.0;        // pinion to the outer bearing of shaft 1 [mm]
    double shaft1L12Mm = 50.0;        // pinion to the motor-side bearing [mm]
    double shaft1L13Mm = 25.0;        // motor-side bearing to the motor [mm]
    double shaft2L21Mm = 50.0;        // outer bearing of shaft 2 to the wheel [mm]
    double shaft2L22Mm = 50.0;        // wheel to the load-side bearing [mm]
    double shaft2L23Mm = 25.0;        // load-side bearing to the load [mm]
    double shaft1Density = 7800.0;    // feeds no model quantity
    double shaft2Density = 7800.0;    // feeds no model quantity
    double shaft1Poisson = 0.3;       // enters the shear modulus of shaft 1
    double shaft2Poisson = 0.3;
    double shaft1DampingCoef = 0.005;  // feeds no model quantity
    double shaft2DampingCoef = 0.005;  // feeds no model quantity
    double shaft1Young = 2.0e11;       // [Pa]
    double shaft2Young = 2.0e11;       // [Pa]
    double shaft1DiameterMm = 25.0;    // [mm]
    double shaft2DiameterMm = 25.0;    // [mm]

    // ---- Mesh model, chosen per run (not on the main form) ----
    MeshModelKind meshModel = MeshModelKind::Classic;
    double singleContactRatio = 0.5;  // periodic: single-contact stiffness / double-contact one
    double transitionWidth = 0.0;     // periodic: width of a stiffness transition, in pitches
    bool tensileContact = false;      // periodic: let the damped contact force pull the teeth

    // ---- ISO 6336-1 rating, for the standard's dynamic factor beside the simulated one ----
    std::int32_t isoAccuracyClass = 6;  // ISO 1328-1:2013 flank tolerance class, 1 to 11
    IsoMaterialGroup isoMaterial = IsoMaterialGroup::SurfaceHardened;
    double isoSigmaHlim = 1500.0;       // allowable contact stress σ_Hlim [N/mm²]
    double isoApplicationFactor = 1.0;  // K_A

    // ---- Mesh functions (mesh/mesh_contact.cpp) ----

    // Friction coefficient of the pairs one pitch behind, the reference pair and one pitch ahead.
    void frictionAtMesh(double meshAngle, double out[3]) const;
    // Mesh stiffness [N/m]: kMax times a contact-zone factor (0, 0.5, 1) and a deflection sign.
    double meshStiffness(double meshAngle, double meshDeflection) const;

    // ---- Matrix builders (mesh/system_matrices.cpp) ----

    void assembleMassMatrix(int n, double* M) const;
    void assembleDampingStiffness(int n, double* C, double* K, double cMesh, double kMesh,
                                  const double friction[3], double meshAngle) const;
};

}  // namespace kinevar
