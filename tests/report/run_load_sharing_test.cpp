#include "report/run_load_sharing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "teeth/contact_path.h"
#include "teeth/transmission_error.h"

namespace kinevar {
namespace {

// The default pair on the tooth-geometry model, 10 um of long linear relief on both gears.
DerivedModel relievedModel() {
    GearPairCase c;
    c.meshModel = MeshModelKind::Geometric;
    c.pinionTipReliefUm = 10.0;
    c.wheelTipReliefUm = 10.0;
    return derive(c).model;
}

struct Row {
    double pinionAngle;  // [rad]
    double deflection;   // [m], along the line of action
};

// A run whose rows hold these pinion angles and mesh deflections: the wheel turns so that
// rb1 theta1 + rb2 theta2 is the deflection, nothing moves laterally. Row 0 is the state before
// the start, which no figure takes: it is made absurd here.
RunResults runThrough(const DerivedModel& model, const std::vector<Row>& rows) {
    RunResults r = resultsFromRun(model, RunHistories{});
    std::vector<Row> all = {{-123.0, 1.0}};
    all.insert(all.end(), rows.begin(), rows.end());
    for (std::size_t k = 0; k < all.size(); ++k) {
        r.displacement.time.push_back(1e-5 * double(k));
        r.displacement.values[0].push_back(all[k].pinionAngle);
        r.displacement.values[1].push_back((all[k].deflection - model.rb1() * all[k].pinionAngle) /
                                           model.rb2());
        for (int dof = 2; dof < kDofCount; ++dof) r.displacement.values[dof].push_back(0.0);
    }
    return r;
}

// At each row the loaded pairs and their shares are the teeth's own: under the static
// deflection of a load, the static load sharing; a relieved pair whose gap the deflection does
// not close carries exactly nothing; inside the play nothing is loaded.
TEST(RunLoadSharingTest, SharesAreThoseOfTheTeethAtEachRow) {
    const DerivedModel model = relievedModel();
    const teeth::ToothMeshLaw& law = *std::get<GeometricLaw>(model.law()).teeth();
    const teeth::ContactPath& path = law.path();
    const double p = path.pitchAngle, load = model.staticForce();
    const double turns = 7.0 * p;      // the rows lie seven mesh periods on
    const double entering = 0.02 * p;  // pair 0 just entered: its wheel relief gap is open
    const double gapOfEntering = law.pairGap(entering, 0);
    ASSERT_GT(gapOfEntering, law.pairGap(entering, 1));
    const teeth::StaticContact atLoad = teeth::staticContact(law, 0.3 * p, load);
    ASSERT_EQ(teeth::pairsInContact(path, 0.3 * p), 2);

    const RunResults run = runThrough(model, {{turns + 0.3 * p, atLoad.deflection},
                                              {turns + entering, 0.5 * gapOfEntering},
                                              {turns + 0.3 * p, -1e-7}});
    const auto sharing = runLoadSharing(run, model);
    ASSERT_TRUE(sharing);
    ASSERT_EQ(sharing->shares.size(), 2u);
    ASSERT_EQ(sharing->time.size(), 3u);
    EXPECT_DOUBLE_EQ(sharing->time[0], 1e-5);

    // Row 1: both pairs loaded as the static contact loads them. At these rows 7 periods have
    // passed: pair i, entered 7 - i periods in, holds slot (7 - i) mod 2.
    EXPECT_EQ(sharing->loadedPairs[0], 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(sharing->shares[std::size_t((7 - i) % 2)][0], atLoad.loads[i] / load, 1e-9)
            << i;
    // Row 2: the entering pair's gap is still open, the other carries everything.
    EXPECT_EQ(sharing->loadedPairs[1], 1);
    EXPECT_EQ(sharing->shares[1][1], 0.0);
    EXPECT_EQ(sharing->shares[0][1], 1.0);
    // Row 3: the flanks apart.
    EXPECT_EQ(sharing->loadedPairs[2], 0);
    EXPECT_EQ(sharing->shares[0][2], 0.0);
    EXPECT_EQ(sharing->shares[1][2], 0.0);
}

// A pair keeps its slot as the phase wraps: just before a new pair enters, the lone pair carries
// everything; just after, the same pair (now the second in contact) still does, in the same slot,
// for the newcomer's relief gap is not yet closed. Negative angles count the same way.
TEST(RunLoadSharingTest, APairKeepsItsSlotAcrossTheEntryOfTheNext) {
    const DerivedModel model = relievedModel();
    const teeth::ToothMeshLaw& law = *std::get<GeometricLaw>(model.law()).teeth();
    const double p = law.path().pitchAngle, small = 1e-6 * p;
    const double deflection = 0.5 * law.pairGap(small, 0);
    for (const double periods : {12.0, -5.0}) {
        const RunResults run = runThrough(
            model, {{periods * p - small, deflection}, {periods * p + small, deflection}});
        const auto sharing = runLoadSharing(run, model);
        ASSERT_TRUE(sharing);
        const std::size_t carrying = sharing->shares[0][0] == 1.0 ? 0 : 1;
        EXPECT_EQ(sharing->shares[carrying][0], 1.0) << periods;
        EXPECT_EQ(sharing->shares[carrying][1], 1.0) << periods;
        EXPECT_EQ(sharing->shares[1 - carrying][1], 0.0) << periods;
        EXPECT_EQ(sharing->loadedPairs[1], 1) << periods;
    }
}

TEST(RunLoadSharingTest, OnlyTheToothGeometryModelHasIt) {
    for (const MeshModelKind kind : {MeshModelKind::Classic, MeshModelKind::Periodic}) {
        GearPairCase c;
        c.meshModel = kind;
        const DerivedModel model = derive(c).model;
        EXPECT_FALSE(runLoadSharing(runThrough(model, {{0.1, 1e-6}}), model)) << int(kind);
    }
}

}  // namespace
}  // namespace kinevar
