#include "report/key_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/derive_parameters.h"
#include "sim/simulation_run.h"

namespace kinevar {
namespace {

// The key figures of results with the derived model of `c`.
KeyFigures figuresWithCase(const RunResults& results, const GearPairCase& c) {
    const DerivedModel model(c);
    return computeKeyFigures(results, &model);
}

const double kPi = std::acos(-1.0);

GearPairCase derivedDefaults() {
    GearPairCase c;
    deriveParameters(c);
    return c;
}

// Five stored columns of the default pair. Row 0 (the state before the start and the start-up
// force) and the last displacement row (no force there) carry values that no figure may take.
RunResults smallRun(const GearPairCase& c) {
    RunResults r = resultsFromRun(DerivedModel(c), RunHistories{});  // tooth counts and summary
    const double dt = 6e-6;
    const double rb1 = std::cos(c.alpha) * c.r1;
    const double rb2 = std::cos(c.alpha) * c.r2;
    const double lateralGap[] = {1e-3, 4e-6, 6e-6, 5e-6, 1e-4};  // x_pinion - x_wheel [m]
    for (int k = 0; k < 5; ++k) {
        // The angles roll rigidly (no deflection): the mesh deflection is the lateral gap.
        const double pinionAngle = 0.01 * k;
        r.displacement.time.push_back(dt * k);
        r.displacement.values[0].push_back(pinionAngle);
        r.displacement.values[1].push_back(-pinionAngle * rb1 / rb2);
        for (int dof = 2; dof < kDofCount; ++dof) r.displacement.values[dof].push_back(0.0);
        r.displacement.values[4].back() = lateralGap[k] / 2;
        r.displacement.values[5].back() = -lateralGap[k] / 2;
    }
    const double force[] = {5000.0, 1000.0, 2000.0, 1500.0};
    const double pinionSpeed[] = {999.0, 209.0, 210.0, 209.5};
    for (int k = 0; k < 4; ++k) {
        r.acceleration.time.push_back(dt * k);
        r.velocity.time.push_back(dt * k);
        for (int dof = 0; dof < kDofCount; ++dof) {
            r.acceleration.values[dof].push_back(0.0);
            r.velocity.values[dof].push_back(dof == 0 ? pinionSpeed[k] : 0.0);
        }
        r.contactForce.push_back(force[k]);
    }
    return r;
}

TEST(KeyFiguresTest, FiguresOfASmallRunWithItsCase) {
    const GearPairCase c = derivedDefaults();
    const KeyFigures f = figuresWithCase(smallRun(c), c);

    ASSERT_TRUE(f.wholeRun);
    EXPECT_EQ(f.wholeRun->maxForce, 2000.0);
    EXPECT_EQ(f.wholeRun->minForce, 1000.0);
    EXPECT_EQ(f.wholeRun->meanForce, 1500.0);
    EXPECT_NEAR(*f.wholeRun->deflectionPeakToPeak, 2e-6, 1e-15);

    // 100 N m on the base radius 70 mm x cos 20 degrees.
    const double staticForce = 100.0 / (0.070 * std::cos(20.0 * kPi / 180.0));
    EXPECT_NEAR(*f.staticForce, staticForce, 1e-9);
    EXPECT_NEAR(*f.wholeRun->dynamicFactor, 2000.0 / staticForce, 1e-12);

    EXPECT_NEAR(*f.meshFrequencyHz, 35 * 2000.0 / 60.0, 1e-9);
    // Solid discs: J / r^2 = m / 2, so meq = (m1 / 2)(m2 / 2) / (m1 / 2 + m2 / 2).
    const double meq = 0.5 * c.m1 * c.m2 / (c.m1 + c.m2);
    EXPECT_NEAR(*f.naturalFrequencyHz, std::sqrt(3.2e8 / meq) / (2 * kPi), 1e-6);
    EXPECT_NEAR(*f.naturalFrequencyHz, 2819.0, 1.0);
    EXPECT_FALSE(f.lastTurn) << "the run lasts far less than a turn";
}

TEST(KeyFiguresTest, WithoutTheCaseTheFilesStillGiveForceSpeedAndDeflection) {
    const GearPairCase c = derivedDefaults();
    RunResults r = smallRun(c);
    const KeyFigures f = computeKeyFigures(r, nullptr);

    EXPECT_FALSE(f.staticForce);
    EXPECT_FALSE(f.naturalFrequencyHz);
    ASSERT_TRUE(f.wholeRun);
    EXPECT_FALSE(f.wholeRun->dynamicFactor);
    EXPECT_EQ(f.wholeRun->maxForce, 2000.0);
    EXPECT_NEAR(*f.wholeRun->deflectionPeakToPeak, 2e-6, 1e-12);  // radii from the summary
    EXPECT_TRUE(f.speedFromFiles);
    EXPECT_NEAR(*f.inputSpeedRpm, 209.5 * 30.0 / kPi, 1e-9);  // row 0 left out
    EXPECT_NEAR(*f.meshFrequencyHz, 35 * 209.5 / (2 * kPi), 1e-9);

    // Operating radii at the tip radii: the summary no longer gives the base radii.
    r.summary.contactRatio = 0.0;
    EXPECT_FALSE(meshBaseRadii(r, nullptr));
    EXPECT_FALSE(computeKeyFigures(r, nullptr).wholeRun->deflectionPeakToPeak);
    EXPECT_TRUE(figuresWithCase(r, c).wholeRun->deflectionPeakToPeak);
}

TEST(KeyFiguresTest, RunWithoutStepsHasNoForceFigures) {
    GearPairCase c;
    c.turnCount = 0;
    deriveParameters(c);
    CapturingSink sink;
    ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
    const KeyFigures f = figuresWithCase(resultsFromRun(DerivedModel(c), sink.captured), c);
    EXPECT_FALSE(f.wholeRun);
    EXPECT_FALSE(f.lastTurn);
    EXPECT_TRUE(f.meshFrequencyHz);
}

// The default pair started at full torque overshoots, then settles on the static force.
TEST(KeyFiguresTest, LastTurnLeavesTheStartUpOut) {
    GearPairCase c;
    c.pointsPerTurn = 500;
    deriveParameters(c);
    CapturingSink sink;
    ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
    const RunResults r = resultsFromRun(DerivedModel(c), sink.captured);
    const KeyFigures f = figuresWithCase(r, c);

    ASSERT_TRUE(f.wholeRun && f.lastTurn);
    EXPECT_GT(*f.wholeRun->dynamicFactor, 1.3);
    EXPECT_NEAR(*f.lastTurn->dynamicFactor, 1.0, 0.01);
    EXPECT_NEAR(f.lastTurn->meanForce, *f.staticForce, 0.005 * *f.staticForce);
    EXPECT_NEAR(f.lastTurn->endTime - f.lastTurn->startTime, 60.0 / 2000.0, c.timeStep);
    EXPECT_LT(*f.lastTurn->deflectionPeakToPeak, *f.wholeRun->deflectionPeakToPeak);
}

// A steady state needs a few whole mesh periods after the start-up (its window is at most half
// the run) and enough steps in each to follow the teeth passing; a run too short or too coarse
// has none and says why, and what to change, instead of judging one from a sample or two.
TEST(KeyFiguresTest, SteadyStateNeedsFourMeshPeriodsOfTwentyStepsEach) {
    struct Row {
        int pointsPerTurn;
        std::size_t rows;  // kept from the start of the run; 0: all
        int periods;       // of the steady window; 0: none
        const char* reason;
    };
    const Row table[] = {
        {700, 0, 34, ""},  // half of two turns less a step
        {699, 0, 0,
         "Pas de régime établi : le calcul n'a que 19.97 pas par période d'engrènement ; il en "
         "faut au moins 20 pour suivre le passage des dents et ses cinq premiers harmoniques "
         "(« Nb points par tour » d'au moins 700)."},
        {700, 83, 2, ""},  // 81 steps after row 1: 4.05 mesh periods
        {700, 81, 0,
         "Pas de régime établi : le calcul ne couvre que 3.95 périodes d'engrènement après la "
         "mise en route ; il en faut 4, dont la seconde moitié fait le régime établi. Allonger "
         "le calcul (« Nb de tours »)."},
        {5000, 2, 0, "ne couvre que 0.00 périodes"},
    };
    for (const Row& row : table) {
        GearPairCase c;
        c.pointsPerTurn = row.pointsPerTurn;
        deriveParameters(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
        RunResults r = resultsFromRun(DerivedModel(c), sink.captured);
        if (row.rows > 0) {
            for (HistoryTable* history : {&r.displacement, &r.velocity, &r.acceleration}) {
                history->time.resize(row.rows);
                for (auto& column : history->values) column.resize(row.rows);
            }
            r.contactForce.resize(row.rows);
        }
        const KeyFigures f = figuresWithCase(r, c);
        if (row.periods > 0) {
            ASSERT_TRUE(f.steady) << row.pointsPerTurn << ", " << row.rows << " rows";
            EXPECT_EQ(f.steady->window.meshPeriods, row.periods);
            EXPECT_EQ(f.noSteadyReason, "");
        } else {
            EXPECT_FALSE(f.steady) << row.pointsPerTurn << ", " << row.rows << " rows";
            EXPECT_NE(f.noSteadyReason.find(row.reason), std::string::npos) << f.noSteadyReason;
        }
    }
}

}  // namespace
}  // namespace kinevar
