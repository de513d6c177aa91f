// The quasi-static mesh of a case after its tooth geometry, as every front end takes it: the
// torques and the teeth checked as `kinevar-cli mesh` checks them, the report (path of contact,
// stiffnesses, ISO 6336-1's values, transmission error and load sharing at each torque), its text,
// JSON and table of a mesh period, the same table as numbers, and BASE_mesh.csv.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/gear_pair_case.h"
#include "report/mesh_report.h"  // MeshReport, meshPeriodTable, meshReportText/Json/Csv

namespace kinevar {

// The mesh of a case, or why it is refused.
struct MeshStudy {
    std::optional<MeshReport> report;   // none when refused
    std::vector<std::string> errors;    // each names its input or option and the value (French)
    std::vector<std::string> warnings;  // the case's and the teeth's: the mesh is still made
    std::vector<std::string> notes;     // what the derivation changed in the inputs
};

// Why a list of torques (percent of the motor torque) is refused: "" when each is finite and
// positive.
std::string meshTorqueRefusal(const std::vector<double>& percents);

// Torques in percent of the motor torque, each finite and positive; then the case derived and
// checked as before a run; then its teeth checked as the tooth-geometry model checks them,
// whatever mesh model the case chose, since the mesh is made of those teeth.
MeshStudy studyMesh(const GearPairCase& entered, const std::vector<double>& percents);

// BASE_mesh.csv.
std::string meshTableFileName(const std::string& base);

// Writes BASE_mesh.csv whole or not at all; throws FileWriteError (files/atomic_file.h) naming
// the file, the older file then left as it was.
void saveMeshTable(const MeshReport& report, const std::string& base);

}  // namespace kinevar
