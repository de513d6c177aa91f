// Sweeps of the default drive as physics: the main resonance where the mode that strains the
// mesh most meets the tooth-pass frequency, a jump with hysteresis when the mesh is lightly
// damped, the narrow peak of a lightly damped lateral mode that only the refinement finds, the
// fast step against the dense one, and a point run again from its settled state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/derive_parameters.h"
#include "sweep/point_replay.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_summary.h"

namespace kinevar {
namespace {

SweepPlan planFor(SweepSettings settings, void (*edit)(GearPairCase&) = nullptr) {
    GearPairCase c;
    c.meshModel = MeshModelKind::Periodic;  // unless `edit` says otherwise
    if (edit) edit(c);
    deriveParameters(c);
    SweepPlan plan;
    plan.settings = settings;
    plan.baseCase = c;
    plan.curves.push_back(prepareSweepCurve(c, settings));
    return plan;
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
    return crossingSpeedRpm(mode->frequencyHz, 1, curve.derivedCase.z1);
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
    ASSERT_EQ(replayPoint(plan.curves[0], point, 2, StepMethod::Fast, sink, {}, &report), 1);
    // Settled from the first step: the largest force of each turn is the point's.
    const RunHistories& h = sink.captured;
    const std::size_t turn =
        std::size_t(std::llround(plan.curves[0].derivedCase.z1)) * std::size_t(point.stepsPerMesh);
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
    plan.curves[0].derivedCase.m1 = 0.0;  // a mass matrix that cannot be inverted
    const SweepResult result = runSweep(plan);
    for (SweepDirection d : {SweepDirection::Up, SweepDirection::Down}) {
        for (const PointResult& p : result.curves[0].of(d)) {
            EXPECT_EQ(p.outcome, PointOutcome::Failed);
            EXPECT_EQ(p.failure, PointFailure::StartFailed);
        }
    }
    EXPECT_EQ(summarizeCurve(plan.curves[0], result.curves[0]).flagged.size(), 6u);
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
