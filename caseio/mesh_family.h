// A family of quasi-static meshes stated as `kinevar-cli mesh --vary name=v1,v2,...` states it:
// each value set over the case as entered, derived and its teeth checked as the tooth-geometry
// model checks them, then its mesh report. kinevar-cli prints the family and kinevar-plot draws it
// from the same case and values through this one function, so the charts show the numbers the
// text gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/gear_pair_case.h"
#include "report/mesh_family_report.h"

namespace kinevar {

// A message for the user, naming the option or the input and its value.
struct MeshFamilyProblem {
    std::string message;
    bool refusal = false;
};

struct PlannedMeshFamily {
    MeshFamily family;                        // no member when refused
    std::vector<MeshFamilyProblem> problems;  // warnings, then the refusal if any

    bool refused() const;
};

// `vary` as typed after --vary ("pinionTipReliefUm=0,10,20"); `entered` is the case before its
// derivation, torques in percent of its motor torque; an empty `vary` gives the case's mesh alone
// (no key, one member whose value is ""). Refused: an unknown input, one the
// tooth-geometry model does not read or that leaves the mesh unchanged, an empty or repeated
// value, two values that make the same case, and a value the case or the teeth refuse.
PlannedMeshFamily planMeshFamily(const GearPairCase& entered, std::string_view vary,
                                 const std::vector<double>& percents);

// The inputs that shape the tip relief: a family over one of them at several torques is drawn as
// the map of the transmission error against the torque.
bool isReliefInput(std::string_view key);
bool drawsReliefMap(const MeshFamily& family);

// The phase table of each value: BASE_mesh.csv for a single mesh (no key), and
// BASE_mesh_KEY_VALUE.csv for each value of a family.
std::vector<std::string> meshTableFiles(const std::string& base, const MeshFamily& family);

// The charts of `kinevar-cli mesh --plot`, in the order written: BASE_raideur.png, BASE_ete.png,
// BASE_partage.png, and BASE_carte_correction.png when the family draws the relief map.
std::vector<std::string> meshChartFiles(const std::string& base, const MeshFamily& family);

}  // namespace kinevar
