#include "modal/stiffness_levels.h"

#include "mesh/mesh_model.h"

namespace kinevar {

MeshStiffnessLevels meshStiffnessLevels(const GearPairCase& c) {
    GearPairCase teeth = c;
    teeth.meshModel = MeshModelKind::Periodic;
    const MeshModel model = buildMeshModel(teeth);
    return {singleContactStiffness(model), meanStiffness(model), peakStiffness(model)};
}

}  // namespace kinevar
