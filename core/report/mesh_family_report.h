// The quasi-static meshes of a family, one per value of an input: each value's report as the mesh
// command prints it for one case, then the table engineers choose a relief by, the transmission
// error's peak-to-peak at each torque and value. As text and as one JSON object.
#pragma once

#include <string>
#include <vector>

#include "report/mesh_report.h"

namespace kinevar {

struct MeshFamilyMember {
    std::string value;  // as typed after the input's name
    MeshReport report;
};

struct MeshFamily {
    std::string key;  // the input varied
    std::vector<MeshFamilyMember> members;
};

std::string meshFamilyText(const MeshFamily& family);
// {"vary": key, "family": [{"value": "...", "mesh": {the mesh's object}}, ...]}
std::string meshFamilyJson(const MeshFamily& family);

}  // namespace kinevar
