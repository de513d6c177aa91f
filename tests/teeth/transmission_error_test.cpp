#include "teeth/transmission_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <complex>
#include <numeric>
#include "model/units.h"

#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;
using testing::withRelief;

constexpr double kMotorTorque = 100.0;  // the default case's [N m]

double designLoad(const ToothMeshLaw& law) {
    return normalLoad(law.path(), kMotorTorque);
}

// Shares sum to 1 at every phase, and a pair whose gap the deflection does not close carries
// exactly nothing, whatever the relief.
TEST(TransmissionErrorTest, SharesSumToOneAndOpenPairsCarryNothing) {
    int openPairsSeen = 0;
    for (double relief : {0.0, 5e-6, 15e-6})
        for (ReliefShape shape : {ReliefShape::Linear, ReliefShape::Parabolic}) {
            const ToothMeshLaw law(withRelief(defaultCasePair(), relief, 1.0, shape), 0.0);
            const TransmissionError te = transmissionError(law, designLoad(law), 500);
            for (int n = 0; n < te.phases; ++n) {
                const double* shares = &te.loadShares[n * te.pairSlots];
                EXPECT_NEAR(std::accumulate(shares, shares + te.pairSlots, 0.0), 1.0, 1e-12);
                const double phase = law.path().pitchAngle * n / te.phases;
                for (int i = 0; i < pairsInContact(law.path(), phase); ++i) {
                    if (law.pairGap(phase, i) < te.deflection[n]) continue;
                    EXPECT_EQ(shares[i], 0.0);
                    ++openPairsSeen;
                }
            }
        }
    EXPECT_GT(openPairsSeen, 0);
}

// Without gaps the pairs share the load in proportion to their stiffnesses, and the deflection
// is W / k_m(phi).
TEST(TransmissionErrorTest, UnmodifiedPairsShareInProportionToStiffness) {
    const ToothMeshLaw law(defaultCasePair(), 0.0);
    const double load = designLoad(law);
    for (double fraction : {0.0, 0.1, 0.3, 0.45, 0.7}) {
        const double phase = fraction * law.path().pitchAngle;
        const StaticContact contact = staticContact(law, phase, load);
        const double km = law.unloadedStiffness(phase);
        EXPECT_NEAR(contact.deflection, load / km, 1e-12 * load / km);
        for (std::size_t i = 0; i < contact.loads.size(); ++i)
            EXPECT_NEAR(contact.loads[i] / load, law.pairStiffness(phase, int(i)) / km, 1e-12);
    }
}

// As the load vanishes the flanks touch at the smallest gap.
TEST(TransmissionErrorTest, VanishingLoadLeavesTheSmallestGap) {
    const ToothMeshLaw law(withRelief(defaultCasePair(), 8e-6, 0.7, ReliefShape::Parabolic), 0.0);
    for (double fraction : {0.02, 0.25, 0.6, 0.95}) {
        const double phase = fraction * law.path().pitchAngle;
        double smallest = 1.0;
        for (int i = 0; i < pairsInContact(law.path(), phase); ++i)
            smallest = std::min(smallest, law.pairGap(phase, i));
        EXPECT_NEAR(staticContact(law, phase, 0.0).deflection, smallest, 1e-20);
        EXPECT_NEAR(staticContact(law, phase, 1e-6).deflection, smallest, 1e-14);
    }
}

// Long linear relief of the single-pair deflection at the design load flattens the transmission
// error there, and does worse than no relief at half the load.
TEST(TransmissionErrorTest, LongReliefFlattensTheErrorAtItsDesignLoad) {
    const ToothMeshLaw plain(defaultCasePair(), 0.0);
    const double load = designLoad(plain);
    const double relief = singlePairDeflection(plain, load);
    const ToothMeshLaw relieved(withRelief(defaultCasePair(), relief), 0.0);
    const double atDesign =
        transmissionError(relieved, load).peakToPeak / transmissionError(plain, load).peakToPeak;
    const double atHalf = transmissionError(relieved, 0.5 * load).peakToPeak /
                          transmissionError(plain, 0.5 * load).peakToPeak;
    EXPECT_LT(atDesign, 0.2);
    EXPECT_GT(atHalf, 0.5);
}

// delta_1 is the deflection of the softest single pair, and the static deflection of single
// contact never exceeds it.
TEST(TransmissionErrorTest, SinglePairDeflectionBoundsTheSingleContactDeflection) {
    const ToothMeshLaw law(defaultCasePair(), 0.0);
    const double load = designLoad(law);
    const TransmissionError te = transmissionError(law, load);
    EXPECT_DOUBLE_EQ(te.singlePairDeflection, singlePairDeflection(law, load));
    const double worst = *std::max_element(te.deflection.begin(), te.deflection.end());
    EXPECT_LE(worst, te.singlePairDeflection);
    EXPECT_NEAR(worst, te.singlePairDeflection, 1e-3 * worst);
    EXPECT_NEAR(te.peakToPeak + load / stiffnessLevels(law).max, te.singlePairDeflection,
                1e-4 * te.singlePairDeflection);
    EXPECT_NEAR(te.maxLoadShare, 1.0, 1e-15);
}

// Mean and harmonics against a finer transform of the same curve, in the single-sided convention.
TEST(TransmissionErrorTest, HarmonicsAreSingleSidedAmplitudes) {
    const ToothMeshLaw law(withRelief(defaultCasePair(), 3e-6), 0.0);
    const double load = designLoad(law);
    const TransmissionError te = transmissionError(law, load);
    constexpr int kFine = 40000;
    double mean = 0.0;
    std::array<std::complex<double>, kHarmonics> c{};
    for (int n = 0; n < kFine; ++n) {
        const double d = staticContact(law, law.path().pitchAngle * n / kFine, load).deflection;
        mean += d / kFine;
        for (int h = 1; h <= kHarmonics; ++h)
            c[h - 1] += d * std::polar(1.0, -2.0 * kPi * h * n / kFine) / double(kFine);
    }
    EXPECT_NEAR(te.mean, mean, 2e-3 * mean);
    for (int h = 1; h <= kHarmonics; ++h)
        EXPECT_NEAR(te.harmonics[h - 1], 2.0 * std::abs(c[h - 1]), 2e-3 * te.harmonics[0]) << h;
}

}  // namespace
}  // namespace kinevar::teeth
