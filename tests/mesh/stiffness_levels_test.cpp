// The mesh stiffness levels the modes are computed at: the mean over one mesh period, for every
// range of contact ratio, and the levels of each law.
#include <gtest/gtest.h>

#include "mesh/derived_model.h"
#include "mesh/periodic_mesh.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

TEST(StiffnessLevelsTest, MeanOfTheRectangularWave) {
    struct Row {
        double contactRatio, rho, expectedOverKMax;
    };
    const Row rows[] = {
        {1.0, 0.5, 0.5},   // one pair at every instant
        {1.5, 0.5, 0.75},  // half the period with two pairs
        {1.5, 0.57, 0.785}, {1.999999, 0.5, 0.9999995},
        {2.0, 0.5, 1.0},                      // two pairs at every instant
        {2.7, 0.5, 1.0},    {0.8, 0.5, 0.4},  // no pair over a fifth of the period
        {1.3, 1.0, 1.0},                      // equal levels: no variation at all
    };
    for (const Row& row : rows) {
        PeriodicMesh mesh;
        mesh.pitchAngle = 1.0;
        mesh.contactAngle = row.contactRatio;
        mesh.kMax = 3.2e8;
        mesh.singleContactRatio = row.rho;
        EXPECT_NEAR(meanStiffness(mesh) / 3.2e8, row.expectedOverKMax, 1e-12)
            << "eps " << row.contactRatio << " rho " << row.rho;
    }
}

TEST(StiffnessLevelsTest, DefaultCaseWhicheverModelItRuns) {
    for (MeshModelKind kind : {MeshModelKind::Classic, MeshModelKind::Periodic}) {
        GearPairCase c;
        c.meshModel = kind;
        deriveParameters(c);
        const MeshStiffnessLevels levels = meshStiffnessLevels(DerivedModel(c).law());
        EXPECT_EQ(levels.single, 1.6e8);
        EXPECT_EQ(levels.max, 3.2e8);
        EXPECT_NEAR(levels.mean, 2.3334e8, 0.00005e8);
        c.singleContactRatio = 1.0;
        EXPECT_EQ(meshStiffnessLevels(DerivedModel(c).law()).mean, 3.2e8);
    }
}

}  // namespace
}  // namespace kinevar
