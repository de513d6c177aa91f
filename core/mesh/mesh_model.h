// The mesh model of a run, built once from the derived case: what the solver, the stability
// estimate, the modal analysis, the key figures and the charts ask of the mesh, whichever model
// the case chose. The step loops dispatch on `kind` once per run, never per step.
#pragma once

#include <string>

#include "mesh/periodic_mesh.h"
#include "model/gear_pair_case.h"

namespace kinevar {

struct MeshModel {
    MeshModelKind kind = MeshModelKind::Classic;
    // Pitch, contact angle and kMax for both models; the rest is read by the periodic model only.
    PeriodicMesh periodic;
    double backlash = 0.0;        // classic: the back flanks engage beyond -2 x backlash [m]
    bool tensileContact = false;  // periodic: the damped contact force may pull
};

MeshModel buildMeshModel(const GearPairCase& derivedCase);

// Mesh stiffness at a mesh angle with the working flanks pressed together [N/m]. The periodic
// model reduces any pinion angle to its phase; the classic model takes the angle as it is.
double workingStiffness(const MeshModel& model, double pinionAngle);

// Mesh force per unit stiffness at a deflection [m]: f(delta) with F = k f(delta). The classic
// model's back-flank stiffness is -kMax, which makes f(delta) = -delta there.
double clearanceFunction(const MeshModel& model, double deflection);

double peakStiffness(const MeshModel& model);           // the largest stiffness of the wave [N/m]
double meanStiffness(const MeshModel& model);           // over one mesh period [N/m]
double singleContactStiffness(const MeshModel& model);  // the lowest working level [N/m]

// The model's name in French: "classique" or "périodique" (UTF-8). Case files name it by the
// input table's choice names.
const char* meshModelLabel(MeshModelKind kind);

// One French sentence (UTF-8) that states the model and its parameters.
std::string describeMeshModel(const MeshModel& model);

}  // namespace kinevar
