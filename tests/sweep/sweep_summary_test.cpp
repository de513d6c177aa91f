// The pieces of a sweep that need no simulation: the speeds, the window statistics, the peaks
// and the jumps, on data whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sweep/speed_grid.h"
#include "sweep/sweep_report.h"
#include "sweep/sweep_summary.h"
#include "sweep/window_statistics.h"

namespace kinevar {
namespace {

TEST(SpeedGridTest, LogarithmicAndLinearGridsKeepTheirEndsAndSpacing) {
    SweepSettings s;
    s.fromRpm = 300.0;
    s.toRpm = 10000.0;
    s.count = 100;
    const std::vector<double> log = gridSpeeds(s);
    ASSERT_EQ(log.size(), 100u);
    EXPECT_EQ(log.front(), 300.0);
    EXPECT_EQ(log.back(), 10000.0);
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_NEAR(log[i] / log[i - 1], std::pow(10000.0 / 300.0, 1.0 / 99.0), 1e-12);
    s.linear = true;
    s.count = 3;
    EXPECT_EQ(gridSpeeds(s), (std::vector<double>{300.0, 5150.0, 10000.0}));
}

TEST(SpeedGridTest, RefinementAddsNinePointsWithinThreePercentOfEachCrossing) {
    SweepSettings s;
    s.fromRpm = 1000.0;
    s.toRpm = 2000.0;
    s.count = 2;
    s.linear = true;
    // One crossing inside, one whose upper points fall past the end of the sweep.
    std::vector<Crossing> crossings(2);
    crossings[0].speedRpm = 1500.0;
    crossings[1].speedRpm = 1990.0;
    const std::vector<double> speeds = sweepSpeeds(s, crossings);
    // 2 grid ends, 9 around 1500, 5 of the 9 around 1990 below 2000 (1930.3 ... 1990).
    ASSERT_EQ(speeds.size(), 2u + 9u + 5u);
    EXPECT_TRUE(std::is_sorted(speeds.begin(), speeds.end()));
    EXPECT_DOUBLE_EQ(speeds[1], 1455.0);
    EXPECT_DOUBLE_EQ(speeds[5], 1500.0);
    EXPECT_DOUBLE_EQ(speeds[9], 1545.0);
    s.refine = false;
    EXPECT_EQ(sweepSpeeds(s, crossings), (std::vector<double>{1000.0, 2000.0}));
}

TEST(WindowStatisticsTest, SineForceAroundTheStaticForce) {
    // f = F + A sin: mean F, standard deviation A / sqrt 2, RMS sqrt(F^2 + A^2 / 2).
    const double F = 1500.0, A = 300.0, pi = std::acos(-1.0);
    WindowAccumulator window(F);
    constexpr int kSteps = 1000;
    for (int i = 0; i < kSteps; ++i) {
        const double phase = 2.0 * pi * i / kSteps;
        const auto region = i % 4 == 0
                                ? ContactRegion::Free
                                : (i % 10 == 1 ? ContactRegion::BackFlank : ContactRegion::Working);
        window.add(F + A * std::sin(phase), 1e-6 * (5.0 + std::cos(phase)), region, 200.0);
    }
    const WindowStatistics w = window.statistics();
    EXPECT_NEAR(w.forceMean, F, 1e-9);
    EXPECT_NEAR(w.forceStd, A / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(w.forceRms, std::sqrt(F * F + A * A / 2.0), 1e-9);
    EXPECT_DOUBLE_EQ(w.forceMax, F + A);
    EXPECT_DOUBLE_EQ(w.deflectionPeakToPeak, 2e-6);
    EXPECT_DOUBLE_EQ(w.separated, 0.25);
    EXPECT_DOUBLE_EQ(w.backFlank, 0.1);
    EXPECT_DOUBLE_EQ(w.meanSpeed, 200.0);

    WindowStatistics moved = w;
    moved.forceStd += 3.0;
    EXPECT_TRUE(windowsAgree(w, moved, 3.0, 1e-9));
    EXPECT_FALSE(windowsAgree(w, moved, 2.9, 1e-9));
    moved = w;
    moved.deflectionPeakToPeak += 2e-9;
    EXPECT_FALSE(windowsAgree(w, moved, 3.0, 1e-9));
}

TEST(PeakTest, PeaksStandAtLeastATenthAboveTheirSurroundings) {
    const std::vector<double> speeds = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    // A peak at 300 (width where K_v crosses 1.9), a ripple at 600 under a higher point at 800
    // (a shoulder, not a peak) and a rise to the end (no peak).
    const std::vector<double> kv = {1.0, 1.5, 2.0, 1.6, 1.55, 1.58, 1.57, 1.7, 1.75};
    const std::vector<Peak> peaks = findPeaks(speeds, kv, SweepDirection::Down);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_EQ(peaks[0].direction, SweepDirection::Down);
    EXPECT_EQ(peaks[0].speedRpm, 300.0);
    EXPECT_DOUBLE_EQ(peaks[0].lowRpm, 280.0);   // 1.5 -> 2.0 crosses 1.9 at 4/5 of the way
    EXPECT_DOUBLE_EQ(peaks[0].highRpm, 325.0);  // 2.0 -> 1.6 crosses 1.9 at 1/4
    EXPECT_FALSE(peaks[0].openLow || peaks[0].openHigh);

    // A peak whose flank stays high up to the end of the sweep is open on that side.
    const std::vector<Peak> open =
        findPeaks({1, 2, 3, 4}, {1.0, 2.0, 1.95, 1.92}, SweepDirection::Up);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].openHigh);
    EXPECT_EQ(open[0].highRpm, 4.0);
    // Ripples under 0.1 are no peaks.
    EXPECT_TRUE(
        findPeaks({1, 2, 3, 4, 5}, {1.0, 1.05, 1.0, 1.04, 1.0}, SweepDirection::Up).empty());
}

TEST(JumpTest, RangesWhereUpAndDownDifferByMoreThanTwoHundredths) {
    SweepCurve curve;
    curve.speeds = {1, 2, 3, 4, 5, 6, 7};
    CurveResults results;
    const std::vector<double> up = {1.0, 1.5, 1.6, 1.7, 3.0, 1.2, 1.0};
    const std::vector<double> down = {1.0, 1.5, 2.5, 2.9, 3.0, 1.25, 1.0};
    for (std::size_t i = 0; i < up.size(); ++i) {
        PointResult u, d;
        u.outcome = d.outcome = PointOutcome::Done;
        u.converged = d.converged = true;
        u.speedRpm = d.speedRpm = curve.speeds[i];
        u.kv = up[i];
        d.kv = down[i];
        results.of(SweepDirection::Up).push_back(u);
        results.of(SweepDirection::Down).push_back(d);
    }
    results.of(SweepDirection::Down)[6].outcome = PointOutcome::Failed;
    results.of(SweepDirection::Up)[1].converged = false;
    const CurveSummary summary = summarizeCurve(curve, results);
    ASSERT_EQ(summary.jumps.size(), 2u);
    EXPECT_EQ(summary.jumps[0].fromRpm, 3.0);
    EXPECT_EQ(summary.jumps[0].toRpm, 4.0);
    EXPECT_NEAR(summary.jumps[0].largestGap, 1.2, 1e-12);
    EXPECT_EQ(summary.jumps[1].fromRpm, 6.0);  // 0.05 apart
    EXPECT_EQ(summary.jumps[1].toRpm, 6.0);
    // The failed and the unsettled point are flagged.
    ASSERT_EQ(summary.flagged.size(), 2u);
    EXPECT_EQ(summary.flagged[0].result->speedRpm, 2.0);
    EXPECT_EQ(summary.flagged[1].result->outcome, PointOutcome::Failed);
}

TEST(HeadlinePeakTest, AFlaggedPointIsNeverThePeakTheSummaryLeadsWith) {
    // A settled peak of 2.5 at 3000 rpm, and points that stand above it but deserve no trust: one
    // that did not settle (K_v 4.8e9 in a hostile sweep), one that ran off its speed.
    SweepCurve curve;
    curve.speeds = {1000, 2000, 3000, 4000, 5000, 6000, 7000};
    const std::vector<double> kv = {1.0, 1.4, 2.5, 4.8e9, 1.3, 1.2, 3.0};
    CurveResults results;
    for (std::size_t i = 0; i < kv.size(); ++i) {
        PointResult p;
        p.outcome = PointOutcome::Done;
        p.converged = true;
        p.speedRpm = curve.speeds[i];
        p.kv = kv[i];
        results.of(SweepDirection::Up).push_back(p);
    }
    results.of(SweepDirection::Up)[3].converged = false;
    results.of(SweepDirection::Up)[6].speedDrift = true;
    const CurveSummary summary = summarizeCurve(curve, results);
    ASSERT_EQ(summary.peaks.size(), 1u);
    EXPECT_EQ(summary.peaks[0].speedRpm, 3000.0);
    // Its flank runs on to the next settled point, over the flagged one.
    EXPECT_DOUBLE_EQ(summary.peaks[0].highRpm, 3000.0 + 2000.0 * (0.1 / 1.2));
    ASSERT_EQ(summary.flagged.size(), 2u);
    ASSERT_EQ(summary.highestFlagged, 0);
    EXPECT_EQ(summary.flagged[0].result->speedRpm, 4000.0);

    const CurveOutcome outcome = curveOutcome(summary, results);
    EXPECT_EQ(outcome.peak,
              "Pic principal K_v = 2.500 à 3000 tr/min (montée), largeur 258 tr/min à K_v - 0.1. "
              "Un point signalé monte plus haut, K_v = 4800000000.000 à 4000 tr/min (montée, non "
              "convergé) : il n'est pas retenu comme pic.");

    // Flagged points only: no peak at all.
    for (PointResult& p : results.of(SweepDirection::Up)) p.converged = false;
    EXPECT_EQ(curveOutcome(summarizeCurve(curve, results), results).peak.substr(0, 17),
              "Aucun pic de K_v.");
}

}  // namespace
}  // namespace kinevar
