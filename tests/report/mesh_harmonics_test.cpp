#include "report/mesh_harmonics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/derive_parameters.h"
#include "report/key_figures.h"
#include "sim/simulation_run.h"

namespace kinevar {
namespace {

// The key figures of results with the derived model of `c`.
KeyFigures figuresWithCase(const RunResults& results, const GearPairCase& c) {
    const DerivedModel model(c);
    return computeKeyFigures(results, &model);
}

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
    EXPECT_DOUBLE_EQ(spectrum.order[1], 0.2);  // one line per fifth of an order
    EXPECT_DOUBLE_EQ(spectrum.order.back(), kSpectrumHighestOrder);
}

// Periodic signals of period 1 whose Fourier amplitudes are known exactly. Sampled, a jump falls
// between two samples and the straight line that joins them differs from it on one step: by at
// most `jumps` / (samples per period) on an amplitude, whatever the step; a kink costs only the
// square of that.
struct KnownSignal {
    const char* name;
    double (*value)(double phase);   // phase in [0, 1)
    double (*amplitude)(int order);  // single-sided; the mean at order 0
    int jumps;                       // per period, each of height 1; 0: continuous
};

const KnownSignal kSignals[] = {
    {"rectangle, duty 0.3", [](double p) { return p < 0.3 ? 1.0 : 0.0; },
     [](int m) { return m == 0 ? 0.3 : 2.0 * std::fabs(std::sin(kPi * m * 0.3)) / (kPi * m); }, 2},
    {"rectangle, duty 0.5", [](double p) { return p < 0.5 ? 1.0 : 0.0; },
     [](int m) { return m == 0 ? 0.5 : 2.0 * std::fabs(std::sin(kPi * m * 0.5)) / (kPi * m); }, 2},
    // The periodic mesh's stiffness wave of the default case: rho between the pairs' changes.
    {"two levels, duty 0.458", [](double p) { return p < 0.45838 ? 1.0 : 0.5; },
     [](int m) {
         return m == 0 ? 0.5 + 0.5 * 0.45838 : std::fabs(std::sin(kPi * m * 0.45838)) / (kPi * m);
     },
     2},
    {"sawtooth", [](double p) { return p; }, [](int m) { return m == 0 ? 0.5 : 1.0 / (kPi * m); },
     1},
    {"triangle", [](double p) { return std::fabs(2.0 * p - 1.0); },
     [](int m) { return m == 0  ? 0.5
                        : m % 2 ? 4.0 / (kPi * kPi * m * m)
                                : 0.0; }, 0},
};

Spectrum sampledSpectrum(const KnownSignal& signal, double samplesPerPeriod) {
    // Seven periods sampled, five analysed from a start that is no sample time.
    const double dt = 1.0 / samplesPerPeriod;
    std::vector<double> time, values;
    for (int i = 0; i * dt <= 7.0; ++i) {
        const double t = i * dt;
        time.push_back(t);
        values.push_back(signal.value(t - std::floor(t)));
    }
    return meshOrderSpectrum(time, values, 1.0 + 0.37 * dt, 5, 1.0);
}

TEST(SpectrumTest, SignalsWithJumpsGiveTheirExactFourierAmplitudes) {
    for (const KnownSignal& signal : kSignals) {
        for (double samples : {142.857, 400.0}) {
            const Spectrum spectrum = sampledSpectrum(signal, samples);
            const double tolerance =
                signal.jumps > 0 ? signal.jumps / samples : 4.0 / (samples * samples);
            for (int order = 0; order <= kSpectrumHighestOrder; ++order)
                EXPECT_NEAR(spectrum.harmonic(order), signal.amplitude(order), tolerance)
                    << signal.name << ", " << samples << " samples a period, order " << order;
            // Between the harmonics of a periodic signal, nothing.
            EXPECT_LT(spectrum.amplitude[7], tolerance) << signal.name << ", order 1.4";
        }
    }
}

// The same periodic run at 143 and 400 steps per mesh period: the force's jumps (a pair
// entering and leaving) must give the same harmonics, to the step's own effect on the response
// (a pair's change falls on a step: about 0.2 % of the first harmonic on the fourth), and the
// mean must be the static force, as the balance of moments over whole periods requires.
TEST(SpectrumTest, HarmonicsOfARunDoNotDependOnItsStep) {
    Spectrum spectra[2];
    double staticForce = 0.0;
    for (int i = 0; i < 2; ++i) {
        GearPairCase c;
        c.meshModel = MeshModelKind::Periodic;
        c.pointsPerTurn = i == 0 ? 5000 : 14000;
        c.turnCount = 3;
        deriveParameters(c);
        CapturingSink sink;
        ASSERT_EQ(runSimulation(DerivedModel(c), sink), 1);
        const KeyFigures f = figuresWithCase(resultsFromRun(DerivedModel(c), sink.captured), c);
        ASSERT_TRUE(f.steady);
        spectra[i] = f.steady->forceSpectrum;
        staticForce = *f.staticForce;
        EXPECT_NEAR(spectra[i].harmonic(0), staticForce, 1e-5 * staticForce) << c.pointsPerTurn;
    }
    const double scale = spectra[1].harmonic(1);
    EXPECT_GT(scale, 0.3 * staticForce);
    for (int order = 1; order <= 5; ++order)
        EXPECT_NEAR(spectra[0].harmonic(order), spectra[1].harmonic(order), 0.003 * scale)
            << "order " << order;
}

KeyFigures runFigures(MeshModelKind model) {
    GearPairCase c;
    c.meshModel = model;
    c.turnCount = 4;
    deriveParameters(c);
    CapturingSink sink;
    EXPECT_EQ(runSimulation(DerivedModel(c), sink), 1);
    return figuresWithCase(resultsFromRun(DerivedModel(c), sink.captured), c);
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
