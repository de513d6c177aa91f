#include "report/mesh_harmonics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/derive_parameters.h"
#include "report/key_figures.h"
#include "sim/simulation_run.h"

namespace kinevar {
namespace {

const double kPi = std::acos(-1.0);

TEST(SpectrumTest, PureSineGivesItsAmplitudeAtItsOrder) {
    // 5 mesh periods of 1/1166.67 s sampled at a step that is no divisor of the period, from a
    // start that is no sample time.
    const double period = 60.0 / (35 * 2000.0), dt = period / 142.857;
    std::vector<double> time, values;
    for (int i = 0; i < 2000; ++i) {
        const double t = i * dt;
        time.push_back(t);
        values.push_back(1500.0 + 3.0 * std::sin(2 * kPi * 2 * t / period + 0.4) +
                         0.5 * std::cos(2 * kPi * 5 * t / period));
    }
    const double start = 3.3 * dt;
    const Spectrum spectrum = meshOrderSpectrum(time, values, start, 5, period);
    EXPECT_NEAR(spectrum.meshFrequencyHz, 35 * 2000.0 / 60.0, 1e-9);
    EXPECT_NEAR(spectrum.harmonic(0), 1500.0, 1e-4);
    EXPECT_NEAR(spectrum.harmonic(2), 3.0, 3.0 * 1e-3);
    EXPECT_NEAR(spectrum.harmonic(5), 0.5, 0.5 * 1e-2);
    for (int order : {1, 3, 4, 6}) EXPECT_LT(spectrum.harmonic(order), 1e-3) << order;
    EXPECT_DOUBLE_EQ(spectrum.order[1], 0.2);  // one bin per fifth of an order
}

KeyFigures runFigures(MeshModelKind model) {
    GearPairCase c;
    c.meshModel = model;
    c.turnCount = 4;
    deriveParameters(c);
    CapturingSink sink;
    EXPECT_EQ(runSimulation(c, sink), 1);
    return computeKeyFigures(resultsFromRun(c, sink.captured), &c);
}

TEST(SpectrumTest, TeethPassingShowAtTheMeshFrequencyOnlyInThePeriodicModel) {
    const KeyFigures periodic = runFigures(MeshModelKind::Periodic);
    ASSERT_TRUE(periodic.steady);
    const Spectrum& force = periodic.steady->forceSpectrum;
    EXPECT_EQ(periodic.steady->window.meshPeriods, 35);  // the last turn
    for (int order : {2, 3, 4, 5}) EXPECT_GT(force.harmonic(1), force.harmonic(order)) << order;
    EXPECT_GT(force.harmonic(1), 0.02 * force.harmonic(0));

    const KeyFigures classic = runFigures(MeshModelKind::Classic);
    ASSERT_TRUE(classic.steady);
    EXPECT_LT(classic.steady->forceSpectrum.harmonic(1),
              1e-3 * classic.steady->forceSpectrum.harmonic(0));
}

}  // namespace
}  // namespace kinevar
