// The quasi-static mesh of a case after its tooth geometry: the path of contact, the stiffness of
// one pair at the pitch point and of the mesh over a period, ISO 6336-1's stiffness beside them,
// and at each of a few torques the static transmission error and the load sharing. As text, as
// one JSON object and as a table of the mesh period's phases.
#pragma once

#include <string>
#include <vector>

#include "iso/iso_dynamic_factor.h"
#include "model/gear_pair_case.h"
#include "teeth/pair_stiffness.h"
#include "teeth/tooth_mesh_law.h"
#include "teeth/transmission_error.h"

namespace kinevar {

struct MeshTorque {
    double percent = 0.0;  // of the case's motor torque
    double torque = 0.0;   // [N m]
    teeth::TransmissionError error;
};

struct MeshReport {
    teeth::ToothMeshLaw law;
    teeth::PairStiffnessBreakdown atPitch;
    teeth::StiffnessLevels tvms;
    double width = 0.0;    // contact width b [m]
    IsoDynamicFactor iso;  // c'_th, c', c_gamma_alpha at the case's motor torque
    std::vector<MeshTorque> torques;
};

// The default torques, in percent of the case's motor torque.
std::vector<double> defaultMeshTorquePercents();

// From a derived case whose tooth inputs the checks accept; torques in percent.
MeshReport meshReport(const GearPairCase& derivedCase, const std::vector<double>& percents);

std::string meshReportText(const MeshReport& report);
std::string meshReportJson(const MeshReport& report);
// The phases of a mesh period in BASE_mesh.csv.
inline constexpr int kMeshTablePhases = 256;

// The table of BASE_mesh.csv unrounded, in its units, one entry per phase over a mesh period.
// A pair slot beyond the pairs in contact at a phase holds NaN (an empty cell in the file).
struct MeshPeriodTable {
    int phases = 0;
    int pairSlots = 0;                 // the most pairs in contact at once
    std::vector<double> phase;         // [rad], from 0 by a period / phases
    std::vector<double> position;      // [mm] along the line of action, [n * pairSlots + i]
    std::vector<double> stiffness;     // [N/m] of each pair, [n * pairSlots + i]
    std::vector<double> tvms;          // [N/m], the unloaded mesh stiffness
    std::vector<double> transmission;  // [um], [t * phases + n] for torque t
    std::vector<double> loadShare;     // [-], [(t * phases + n) * pairSlots + i]
};
MeshPeriodTable meshPeriodTable(const MeshReport& report, int phases = kMeshTablePhases);

// The same table as text, one row per phase, numbers to 10 significant digits: the header names
// the units.
std::string meshReportCsv(const MeshReport& report, int phases = kMeshTablePhases);

}  // namespace kinevar
