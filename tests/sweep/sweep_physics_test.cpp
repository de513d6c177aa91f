// Sweeps of the default drive as physics: the main resonance where the mode that strains the
// mesh most meets the tooth-pass frequency, a jump with hysteresis when the mesh is lightly
// damped and the edges of that jump, the narrow peak of a lightly damped lateral mode that only
// the refinement finds, the fast step against the dense one, points held at their speed when the
// teeth rub, period-doubled responses, and a point run again from its settled state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/derive_parameters.h"
#include "sweep/parallel_sweep.h"
#include "sweep/point_replay.h"
#include "sweep/sweep_case.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_summary.h"

namespace kinevar {
namespace {

SweepPlan planFor(SweepSettings settings, const GearPairCase& c) {
    const DerivedModel model = derive(c).model;
    SweepPlan plan;
    plan.settings = settings;
    plan.baseCase = model.gearCase();
    plan.curves.push_back(prepareSweepCurve(model, settings));
    return plan;
}

SweepPlan planFor(SweepSettings settings, void (*edit)(GearPairCase&) = nullptr) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;  // unless `edit` says otherwise
    if (edit) edit(c);
    return planFor(settings, c);
}

SweepSettings linearGrid(double from, double to, int count) {
    SweepSettings s;
    s.fromRpm = from;
    s.toRpm = to;
    s.count = count;
    s.linear = true;
    s.refine = false;
    return s;
}

const Peak& highestPeak(const std::vector<Peak>& peaks) {
    return *std::max_element(peaks.begin(), peaks.end(),
                             [](const Peak& a, const Peak& b) { return a.kv < b.kv; });
}

// Speed where the first mesh order meets the damped mode with the largest mesh energy share.
double meshModeSpeed(const SweepCurve& curve) {
    const auto& modes = curve.modal.damped.modes;
    const auto mesh = [](const DampedMode& m) { return m.strainShares[int(StrainSite::Mesh)]; };
    const auto mode = std::max_element(
        modes.begin(), modes.end(),
        [&](const DampedMode& a, const DampedMode& b) { return mesh(a) < mesh(b); });
    return crossingSpeedRpm(mode->frequencyHz, 1, curve.model.gearCase().z1);
}

TEST(SweepPhysicsTest, MainResonanceWhereTheMeshModeMeetsTheToothPassing) {
    const SweepPlan plan = planFor(linearGrid(4000.0, 7000.0, 16));
    const SweepResult result = runSweep(plan);
    const CurveResults& curve = result.curves[0];
    const CurveSummary summary = summarizeCurve(plan.curves[0], curve);
    ASSERT_FALSE(summary.peaks.empty());
    const Peak& main = highestPeak(summary.peaks);
    EXPECT_GT(main.kv, 2.5);
    const double modeSpeed = meshModeSpeed(plan.curves[0]);
    EXPECT_NEAR(main.speedRpm / modeSpeed, 1.0, 0.03) << modeSpeed;
    // No jump in the default case: both directions give the same curve.
    EXPECT_TRUE(summary.jumps.empty());
    for (std::size_t i = 0; i < plan.curves[0].speeds.size(); ++i) {
        const PointResult& up = curve.of(SweepDirection::Up)[i];
        const PointResult& down = curve.of(SweepDirection::Down)[i];
        ASSERT_TRUE(up.converged && down.converged) << up.speedRpm;
        EXPECT_NEAR(up.kv, down.kv, 0.02) << up.speedRpm;
        EXPECT_FALSE(up.speedDrift) << up.speedRpm;
        // Following the teeth, at the balancing load torque: nothing rubs.
        EXPECT_EQ(up.periodMeshes, 1) << up.speedRpm;
        EXPECT_EQ(up.loadTorque, plan.curves[0].model.gearCase().loadTorqueSi) << up.speedRpm;
    }
}

TEST(SweepPhysicsTest, LightMeshDampingJumpsWithHysteresis) {
    const SweepPlan plan = planFor(linearGrid(4000.0, 6000.0, 11),
                                   [](GearPairCase& c) { c.pinionDampingCoef = 0.05; });
    const SweepResult result = runSweep(plan);
    const CurveSummary summary = summarizeCurve(plan.curves[0], result.curves[0]);
    ASSERT_FALSE(summary.jumps.empty());
    // Coming down, the response stays on the separated, high branch where going up it has not
    // reached it yet.
    const CurveResults& curve = result.curves[0];
    for (std::size_t i = 0; i < plan.curves[0].speeds.size(); ++i) {
        const double speed = plan.curves[0].speeds[i];
        if (speed < summary.jumps[0].fromRpm || speed > summary.jumps[0].toRpm) continue;
        const PointResult& up = curve.of(SweepDirection::Up)[i];
        const PointResult& down = curve.of(SweepDirection::Down)[i];
        EXPECT_GT(down.kv, up.kv + 0.5) << speed;
        EXPECT_GT(down.last.separated, 0.1) << speed;
        EXPECT_EQ(up.last.separated, 0.0) << speed;
    }
}

TEST(SweepPhysicsTest, TheEdgesOfAJumpAreLocatedToAFewRpmOnTheBranch) {
    // Steps of 200 rpm across the jump of a lightly damped mesh; the refinement bisects where
    // each direction leaves its branch.
    SweepSettings settings = linearGrid(4000.0, 5000.0, 6);
    settings.refine = true;
    const SweepPlan plan = planFor(settings, [](GearPairCase& c) { c.pinionDampingCoef = 0.05; });
    const SweepResult result = runSweep(plan);
    const CurveSummary summary = summarizeCurve(plan.curves[0], result.curves[0]);
    ASSERT_EQ(summary.jumps.size(), 1u);
    const Jump& jump = summary.jumps[0];
    ASSERT_TRUE(jump.lowEdge && jump.highEdge);
    // Coming down, the separated branch (K_v above 4) ends below the jump's first grid speed;
    // going up, the touching branch ends above its last.
    const JumpEdge& low = *jump.lowEdge;
    const JumpEdge& high = *jump.highEdge;
    EXPECT_EQ(low.direction, SweepDirection::Down);
    EXPECT_EQ(high.direction, SweepDirection::Up);
    EXPECT_LT(low.offBranchRpm, low.onBranchRpm);
    EXPECT_LT(high.onBranchRpm, high.offBranchRpm);
    EXPECT_LT(low.highRpm(), jump.fromRpm);
    EXPECT_GT(high.lowRpm(), jump.toRpm);
    for (const JumpEdge* edge : {&low, &high}) {
        EXPECT_LE(edge->highRpm() - edge->lowRpm(), kEdgeResolution * edge->onBranchRpm * 1.0001);
        const double separated = std::max(edge->onBranchKv, edge->offBranchKv);
        EXPECT_GT(separated, 4.0);
        EXPECT_LT(std::min(edge->onBranchKv, edge->offBranchKv), separated - 1.5);
    }
    // The bisection's points join their direction, one point per speed; the same bits on any
    // number of workers.
    const SweepResult parallel = runSweepInParallel(plan, 2);
    for (SweepDirection d : {SweepDirection::Up, SweepDirection::Down}) {
        const std::vector<RunPoint> points = pointsBySpeed(result.curves[0], d);
        const std::vector<RunPoint> same = pointsBySpeed(parallel.curves[0], d);
        ASSERT_EQ(points.size(), same.size());
        EXPECT_GT(points.size(), plan.curves[0].speeds.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(points[i - 1].result->speedRpm, points[i].result->speedRpm);
            }
            EXPECT_EQ(points[i].result->kv, same[i].result->kv) << i;
        }
    }
}

TEST(SweepPhysicsTest, WithToothFrictionEachPointRunsAtItsSpeed) {
    // The balancing load torque leaves out the power the rubbing teeth take: a point asked at
    // 330 rpm used to run backwards, one at 812 rpm at 655 rpm.
    SweepSettings settings;
    settings.fromRpm = 330.0;
    settings.toRpm = 2000.0;
    settings.count = 3;
    settings.refine = false;
    settings.directions = SweepDirections::Up;
    const SweepPlan plan =
        planFor(settings, [](GearPairCase& c) { c.friction1 = c.friction2 = c.friction3 = 0.1; });
    const double balanced = plan.curves[0].model.gearCase().loadTorqueSi;
    const SweepResult result = runSweep(plan);
    for (const PointResult& p : result.curves[0].of(SweepDirection::Up)) {
        ASSERT_EQ(p.outcome, PointOutcome::Done) << p.speedRpm;
        EXPECT_TRUE(p.converged) << p.speedRpm;
        EXPECT_FALSE(p.speedDrift) << p.speedRpm;
        EXPECT_NEAR(p.measuredRpm / p.speedRpm, 1.0, 1e-4) << p.speedRpm;
        // The friction takes about 1 % of the power.
        EXPECT_LT(p.loadTorque, 0.995 * balanced) << p.speedRpm;
        EXPECT_GT(p.loadTorque, 0.98 * balanced) << p.speedRpm;
    }
}

TEST(SweepPhysicsTest, APeriodDoubledResponseSettlesAndSaysSo) {
    // Near twice the mesh mode's frequency a lightly damped mesh answers at half the mesh
    // frequency. With 35 teeth a turn holds 17.5 of its periods and never repeats the one before;
    // with 36 teeth it does, and the response is period-doubled all the same.
    struct Row {
        int teeth;
        double centerDistanceMm;  // 0: the default
        double speedRpm;
    };
    for (const Row& row : {Row{35, 0.0, 10700.0}, Row{36, 153.0, 10250.0}}) {
        GearPairCase c;
        c.meshModel = MeshModelKind::Periodic;
        c.pinionDampingCoef = 0.02;
        c.pinionTeeth = row.teeth;
        if (row.centerDistanceMm > 0.0) c.centerDistanceMm = row.centerDistanceMm;
        SweepSettings settings = linearGrid(row.speedRpm, row.speedRpm + 100.0, 2);
        const SweepPlan plan = planFor(settings, c);
        const PointResult p = runSweepPoint(plan.curves[0], settings, row.speedRpm, nullptr);
        ASSERT_EQ(p.outcome, PointOutcome::Done) << row.teeth;
        EXPECT_TRUE(p.converged) << row.teeth;
        EXPECT_LT(p.windows, settings.maxWindows) << row.teeth;
        EXPECT_EQ(p.periodMeshes, 2) << row.teeth;
        EXPECT_GT(p.kv, 3.0) << row.teeth;
    }
}

TEST(SweepPhysicsTest, RefinementFindsTheNarrowPeakOfALightlyDampedLateralMode) {
    SweepSettings settings = linearGrid(3000.0, 4500.0, 4);
    settings.directions = SweepDirections::Up;
    const auto highest = [](const SweepResult& result) {
        double kv = 0.0, speed = 0.0;
        for (const PointResult& p : result.curves[0].of(SweepDirection::Up))
            if (p.kv > kv) {
                kv = p.kv;
                speed = p.speedRpm;
            }
        return std::pair{kv, speed};
    };
    const auto [gridKv, gridSpeed] = highest(runSweep(planFor(settings)));
    settings.refine = true;
    const SweepPlan refined = planFor(settings);
    const auto [refinedKv, refinedSpeed] = highest(runSweep(refined));
    EXPECT_GT(refinedKv, gridKv + 0.5) << gridSpeed;
    // At the first mesh order of a mode that holds little of the mesh's strain energy (the
    // gears moving sideways on their shafts), damped by the shafts' lateral damping alone.
    const auto& crossings = refined.curves[0].crossings;
    const auto near = std::find_if(crossings.begin(), crossings.end(), [&](const Crossing& x) {
        return std::fabs(refinedSpeed / x.speedRpm - 1.0) <= 0.03;
    });
    ASSERT_NE(near, crossings.end()) << refinedSpeed;
    EXPECT_EQ(near->order, 1);
    EXPECT_GT(near->meshShare, 0.0);
    EXPECT_FALSE(near->critical);
    const StrainShares& shares =
        refined.curves[0].modal.mean[std::size_t(near->mode - 1)].strainShares;
    EXPECT_GT(shares[int(StrainSite::Shaft1Bending)] + shares[int(StrainSite::Shaft2Bending)], 0.9);
}

TEST(SweepPhysicsTest, FastStepAgreesWithTheDenseStepOverAWholeSweep) {
    SweepSettings settings;
    settings.count = 9;
    settings.refine = false;
    settings.directions = SweepDirections::Up;
    const SweepResult fast = runSweep(planFor(settings));
    settings.method = StepMethod::Dense;
    const SweepResult dense = runSweep(planFor(settings));
    const auto& a = fast.curves[0].of(SweepDirection::Up);
    const auto& b = dense.curves[0].of(SweepDirection::Up);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].outcome, PointOutcome::Done);
        EXPECT_NEAR(a[i].kv, b[i].kv, 0.01) << a[i].speedRpm;
    }
}

TEST(SweepPhysicsTest, TheClassicModelSettlesToTheStaticForceAtEverySpeed) {
    // Its stiffness stops following the teeth after the first pitch: no tooth-pass excitation.
    SweepSettings settings;
    settings.count = 3;
    settings.refine = false;
    settings.directions = SweepDirections::Up;
    const SweepPlan plan =
        planFor(settings, [](GearPairCase& c) { c.meshModel = MeshModelKind::Classic; });
    const SweepResult result = runSweep(plan);
    for (const PointResult& p : result.curves[0].of(SweepDirection::Up)) {
        EXPECT_TRUE(p.converged) << p.speedRpm;
        EXPECT_NEAR(p.kv, 1.0, 0.01) << p.speedRpm;
        EXPECT_NEAR(p.last.forceMin / plan.curves[0].staticForce, 1.0, 0.01) << p.speedRpm;
    }
}

TEST(SweepPhysicsTest, APointRunsAgainFromItsSettledState) {
    SweepSettings settings = linearGrid(4800.0, 5000.0, 2);
    settings.directions = SweepDirections::Up;
    const SweepPlan plan = planFor(settings);
    const SweepResult result = runSweep(plan);
    const PointResult& point = result.curves[0].of(SweepDirection::Up)[1];
    ASSERT_TRUE(point.converged);
    CapturingSink sink;
    SolverReport report;
    const DerivedModel replay = replayModel(plan.curves[0], point, 2);
    ASSERT_EQ(replayPoint(replay, point, StepMethod::Fast, sink, {}, &report), 1);
    // Settled from the first step: the largest force of each turn is the point's.
    const RunHistories& h = sink.captured;
    const std::size_t turn = std::size_t(std::llround(plan.curves[0].model.gearCase().z1)) *
                             std::size_t(point.stepsPerMesh);
    ASSERT_GE(std::size_t(h.stepCount), 2 * turn);
    for (std::size_t first : {std::size_t(1), turn}) {
        const double largest =
            *std::max_element(&h.contactForce[first], &h.contactForce[first] + turn - 1);
        EXPECT_NEAR(largest / plan.curves[0].staticForce, point.kv, 0.01) << first;
    }
}

TEST(SweepPhysicsTest, APointThatCannotBeComputedIsFlaggedAndTheSweepGoesOn) {
    SweepSettings settings = linearGrid(1000.0, 3000.0, 3);
    SweepPlan plan = planFor(settings);
    GearPairCase broken = plan.curves[0].model.gearCase();
    broken.m1 = 0.0;  // a mass matrix that cannot be inverted
    plan.curves[0].model = DerivedModel(broken);
    const SweepResult result = runSweep(plan);
    for (SweepDirection d : {SweepDirection::Up, SweepDirection::Down}) {
        for (const PointResult& p : result.curves[0].of(d)) {
            EXPECT_EQ(p.outcome, PointOutcome::Failed);
            EXPECT_EQ(p.failure, PointFailure::StartFailed);
        }
    }
    EXPECT_EQ(summarizeCurve(plan.curves[0], result.curves[0]).flagged.size(), 6u);
}

TEST(SweepPhysicsTest, NoSpeedIsTooLowToStopOn) {
    // 1e-14 rpm asks for some 1e19 steps a mesh period, more than an integer holds: the point
    // fails at once instead of running windows without end.
    SweepSettings settings = linearGrid(1e-14, 1.0, 3);
    const SweepPlan plan = planFor(settings);
    EXPECT_EQ(stepsPerMeshAt(plan.curves[0], settings, 1e-14), 0);
    const PointResult tiny = runSweepPoint(plan.curves[0], settings, 1e-14, nullptr);
    EXPECT_EQ(tiny.outcome, PointOutcome::Failed);
    EXPECT_EQ(tiny.failure, PointFailure::TooManySteps);
    ASSERT_TRUE(checkSweepWindows(plan));
    EXPECT_EQ(checkSweepWindows(plan)->key, "from");

    // At 0.5 rpm a turn takes some 1e7 steps, many seconds of work: a cancel is heard within it.
    std::atomic<bool> cancel{true};
    EXPECT_GT(stepsPerMeshAt(plan.curves[0], settings, 0.5), 300000);
    const PointResult stopped = runSweepPoint(plan.curves[0], settings, 0.5, nullptr, &cancel);
    EXPECT_EQ(stopped.outcome, PointOutcome::NotRun);
}

TEST(SweepPhysicsTest, CancelStopsAfterTheRunningPointAndKeepsWhatFinished) {
    SweepSettings settings = linearGrid(1000.0, 3000.0, 5);
    const SweepPlan plan = planFor(settings);
    std::atomic<bool> cancel{false};
    int finished = 0;
    SweepControl control;
    control.cancel = &cancel;
    control.pointDone = [&](const PointEvent& event) {
        EXPECT_EQ(event.direction, SweepDirection::Up);
        EXPECT_EQ(event.point, finished);
        if (++finished == 3) cancel = true;
    };
    const SweepResult result = runSweep(plan, control);
    EXPECT_TRUE(result.cancelled);
    const auto& up = result.curves[0].of(SweepDirection::Up);
    for (std::size_t i = 0; i < up.size(); ++i)
        EXPECT_EQ(up[i].outcome, i < 3 ? PointOutcome::Done : PointOutcome::NotRun) << i;
    for (const PointResult& p : result.curves[0].of(SweepDirection::Down))
        EXPECT_EQ(p.outcome, PointOutcome::NotRun);
}

}  // namespace
}  // namespace kinevar
