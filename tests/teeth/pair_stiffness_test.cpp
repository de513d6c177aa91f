#include "teeth/pair_stiffness.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include "model/units.h"

#include "teeth/iso_mesh_stiffness.h"
#include "teeth/tooth_mesh_law.h"
#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;
using testing::standardPair;

double simpson(const std::function<double(double)>& f, double from, double to, int intervals) {
    const double h = (to - from) / intervals;
    double sum = f(from) + f(to);
    for (int i = 1; i < intervals; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * f(from + i * h);
    return sum * h / 3.0;
}

// Compliances of a cantilever section by section, from beam theory: bending M^2 / (E I), shear
// 1.2 V^2 / (G A), compression N^2 / (E A) per unit length, for a unit load along the line of
// action (moment arm r_b - x cos alpha1 about a section at x from the centre). The section's
// half-thickness and position come from a callable over [from, to].
struct Section {
    double x, halfThickness, length;  // position, half-thickness, |dx / dparameter|
};

ToothCompliances beamEnergy(const ToothModel& tooth, double loadAngle,
                            const std::function<Section(double)>& section, double from, double to) {
    const double e = tooth.young, b = tooth.width, g = e / (2.0 * (1.0 + tooth.poisson));
    const double c = std::cos(loadAngle), s = std::sin(loadAngle);
    auto part = [&](auto perLength) {
        return simpson([&](double t) { return perLength(section(t)); }, from, to, 20000);
    };
    ToothCompliances out;
    out.bending = part([&](const Section& q) {
        const double arm = tooth.baseRadius - q.x * c;
        const double inertia = std::pow(2.0 * q.halfThickness, 3.0) * b / 12.0;
        return arm * arm / (e * inertia) * q.length;
    });
    out.shear = part(
        [&](const Section& q) { return 1.2 * c * c / (g * 2.0 * q.halfThickness * b) * q.length; });
    out.axial =
        part([&](const Section& q) { return s * s / (e * 2.0 * q.halfThickness * b) * q.length; });
    return out;
}

void expectClose(const ToothCompliances& a, const ToothCompliances& b, double relative) {
    EXPECT_NEAR(a.bending, b.bending, relative * b.bending);
    EXPECT_NEAR(a.shear, b.shear, relative * b.shear);
    EXPECT_NEAR(a.axial, b.axial, relative * b.axial);
}

// The 32-point quadrature over the involute and the closed forms of the straight root against
// the beam's energy integrated section by section, at the tooth's tip, pitch and root contacts.
TEST(PairStiffnessTest, ToothIntegralsMatchTheBeamIntegratedFinely) {
    const ToothPairInputs pair = standardPair(28, 28, 0.003175, 0.0254, 0.0254);
    const PairStiffnessModel model = pairStiffnessModel(pair);
    const ContactPath path = contactPath(pair);
    const ToothModel& tooth = model.pinion;
    ASSERT_TRUE(tooth.straightRoot);
    const double rb = tooth.baseRadius, a2 = tooth.halfAngle;
    for (double xi : {path.start, path.pitchPoint, path.end}) {
        const double a1 = pinionLoadAngle(model, xi);
        // The involute: the tangency point of the section's normal at angle alpha.
        auto involute = [&](double alpha) {
            const double roll = a2 - alpha;
            return Section{rb * (std::cos(alpha) - roll * std::sin(alpha)),
                           rb * (std::sin(alpha) + roll * std::cos(alpha)),
                           rb * roll * std::cos(alpha)};
        };
        expectClose(involuteCompliances(tooth, a1), beamEnergy(tooth, a1, involute, -a1, a2), 1e-7);
        // The straight root: constant half-thickness r_b sin alpha2 from the root circle to the
        // base.
        const double half = rb * std::sin(a2);
        const double rootX = std::sqrt(tooth.rootRadius * tooth.rootRadius - half * half);
        auto straight = [&](double x) { return Section{x, half, 1.0}; };
        expectClose(straightRootCompliances(tooth, a1),
                    beamEnergy(tooth, a1, straight, rootX, rb * std::cos(a2)), 1e-9);
    }
}

// When the root circle rises through the base circle the straight root vanishes and the involute
// reaches the root: the stiffness does not jump.
TEST(PairStiffnessTest, StiffnessIsContinuousWhereTheRootCircleCrossesTheBaseCircle) {
    ToothPairInputs pair = standardPair(45, 45, 0.003);
    const double rb = baseRadius(pair, pair.pinion), r = pair.module * 45 / 2.0;
    const double atBase = (r - rb) / pair.module;  // h_a0* that puts r_f on r_b
    const ContactPath path = contactPath(pair);
    pair.toolDedendumCoef = atBase * (1.0 + 1e-9);
    const PairStiffnessModel below = pairStiffnessModel(pair);
    pair.toolDedendumCoef = atBase * (1.0 - 1e-9);
    const PairStiffnessModel above = pairStiffnessModel(pair);
    ASSERT_TRUE(below.pinion.straightRoot);
    ASSERT_FALSE(above.pinion.straightRoot);
    for (double xi : {path.start, path.pitchPoint, path.end})
        EXPECT_NEAR(pairStiffness(below, xi), pairStiffness(above, xi),
                    1e-6 * pairStiffness(above, xi));
}

// Equal teeth of equal materials: the path is symmetric about the pitch point.
TEST(PairStiffnessTest, UnityRatioPairIsSymmetricAlongItsPath) {
    for (int z : {28, 62}) {
        const ToothPairInputs pair = standardPair(z, z, 0.002);
        const PairStiffnessModel model = pairStiffnessModel(pair);
        const ContactPath path = contactPath(pair);
        EXPECT_NEAR(pairStiffness(model, path.start), pairStiffness(model, path.end),
                    1e-10 * pairStiffness(model, path.end));
        const double xi = path.start + 0.3 * (path.end - path.start);
        EXPECT_NEAR(pairStiffness(model, xi), pairStiffness(model, path.start + path.end - xi),
                    1e-10 * pairStiffness(model, xi));
    }
}

TEST(PairStiffnessTest, StiffnessScalesWithWidthAndModulus) {
    const ToothPairInputs pair = defaultCasePair();
    ToothPairInputs wider = pair, stiffer = pair;
    wider.pinion.faceWidth *= 2.5;
    wider.wheel.faceWidth *= 2.5;
    stiffer.pinion.young *= 3.0;
    stiffer.wheel.young *= 3.0;
    const ContactPath path = contactPath(pair);
    for (double xi : {path.start, path.pitchPoint, path.end}) {
        const double k = pairStiffness(pairStiffnessModel(pair), xi);
        EXPECT_NEAR(pairStiffness(pairStiffnessModel(wider), xi), 2.5 * k, 1e-12 * k);
        EXPECT_NEAR(pairStiffness(pairStiffnessModel(stiffer), xi), 3.0 * k, 1e-12 * k);
    }
    // Only the narrower gear's width carries load.
    ToothPairInputs oneWide = pair;
    oneWide.wheel.faceWidth *= 2.0;
    EXPECT_DOUBLE_EQ(pairStiffness(pairStiffnessModel(oneWide), path.pitchPoint),
                     pairStiffness(pairStiffnessModel(pair), path.pitchPoint));
}

// Equal materials: k_h = pi E b / (4 (1 - nu^2)).
TEST(PairStiffnessTest, HertzStiffnessOfEqualMaterials) {
    const ToothPairInputs pair = defaultCasePair();
    EXPECT_NEAR(1.0 / hertzCompliance(pair), kPi * 2e11 * 0.03 / (4.0 * (1.0 - 0.09)), 1e-3);
}

// At the pitch point of solid gears the bodies hold most of the pair's compliance.
TEST(PairStiffnessTest, FoundationHoldsMostOfTheComplianceOfSolidGears) {
    const ToothPairInputs pair = defaultCasePair();
    const PairStiffnessBreakdown at =
        pairStiffnessBreakdown(pairStiffnessModel(pair), contactPath(pair).pitchPoint);
    const double share = at.pair * (1.0 / at.pinion.foundation + 1.0 / at.wheel.foundation);
    EXPECT_GT(share, 0.60);
    EXPECT_LT(share, 0.75);
    const double sum = 1.0 / at.hertz + 1.0 / at.pinion.bending + 1.0 / at.pinion.shear +
                       1.0 / at.pinion.axial + 1.0 / at.pinion.foundation + 1.0 / at.wheel.bending +
                       1.0 / at.wheel.shear + 1.0 / at.wheel.axial + 1.0 / at.wheel.foundation;
    EXPECT_NEAR(1.0 / sum, at.pair, 1e-9 * at.pair);
    EXPECT_GT(at.withoutFoundation, 2.0 * at.pair);
}

// Mean of the mesh stiffness over a period per unit width [N/(mm um)], with or without the
// bodies' compliance: (1 / p_b) times the integral of k_pair over the path.
double meanPerWidth(const ToothPairInputs& pair, bool withFoundation) {
    const PairStiffnessModel model = pairStiffnessModel(pair);
    const ContactPath path = contactPath(pair);
    auto k = [&](double xi) {
        const PairStiffnessBreakdown at = pairStiffnessBreakdown(model, xi);
        return withFoundation ? at.pair : at.withoutFoundation;
    };
    const double mean = simpson(k, path.start, path.end, 400) / path.basePitch;
    return mean / (contactWidth(pair) * 1000.0) * 1e-6;
}

// ISO 6336-1's mesh stiffness of a 28/28 pair, m = 3.175 mm, on 25.4 mm shafts: the model's mean
// is near it with the bodies' compliance and far above it without; bigger bores stiffen the mesh.
// The standard's value is for steel whatever the moduli, so 200 GPa teeth come out a little
// below it (0.93), as their modulus is below the standard's reference steel's.
TEST(PairStiffnessTest, MeanStiffnessComparesWithIsoMeshStiffness) {
    const ToothPairInputs pair = standardPair(28, 28, 0.003175, 0.0254, 0.0254);
    const double iso = isoMeshStiffness(pair, contactPath(pair).contactRatio, 300.0).cGammaAlpha;
    EXPECT_NEAR(meanPerWidth(pair, true) / iso, 0.93, 0.02);
    EXPECT_NEAR(meanPerWidth(pair, false) / iso, 2.3, 0.1);
    double previous = 0.0;
    for (double bore : {0.02, 0.0254, 0.04, 0.05}) {
        const double mean = meanPerWidth(standardPair(28, 28, 0.003175, 0.0254, bore), true);
        EXPECT_GT(mean, previous) << bore;
        previous = mean;
    }
}

// ISO's mesh stiffness is its single stiffness times 0.75 eps + 0.25; the model's ratio of the
// mean to the single pair at the pitch point comes out within a few percent of it.
TEST(PairStiffnessTest, MeanOverSinglePairAtPitchIsNearIsoFactor) {
    for (const ToothPairInputs& pair :
         {defaultCasePair(), standardPair(28, 28, 0.003175, 0.0254, 0.0254),
          standardPair(55, 75, 0.002), standardPair(62, 62, 0.002)}) {
        const ToothMeshLaw law(pair, 0.0);
        const ContactPath& path = law.path();
        const double ratio =
            stiffnessLevels(law).mean / pairStiffness(law.stiffnessModel(), path.pitchPoint);
        EXPECT_NEAR(ratio, 0.75 * path.contactRatio + 0.25, 0.04 * ratio)
            << pair.pinion.teeth << "/" << pair.wheel.teeth;
    }
}

// The table reads k_pair back between its nodes to far better than the model's accuracy.
TEST(PairStiffnessTest, TableInterpolatesTheQuadrature) {
    const ToothPairInputs pair = defaultCasePair();
    const PairStiffnessModel model = pairStiffnessModel(pair);
    const ContactPath path = contactPath(pair);
    const PairStiffnessTable table(model, path);
    EXPECT_DOUBLE_EQ(table(path.start), pairStiffness(model, path.start));
    double worst = 0.0;
    for (int i = 0; i <= 997; ++i) {
        const double xi = path.start + (path.end - path.start) * i / 997.0;
        const double exact = pairStiffness(model, xi);
        worst = std::max(worst, std::fabs(table(xi) - exact) / exact);
    }
    EXPECT_LT(worst, 1e-5);
    // Located by phase, pair i reads the same value as its contact point does.
    for (double fraction : {0.0, 0.13, 0.41, 0.77, 1.0})
        for (int i = 0; i < 2; ++i) {
            const double phase = fraction * path.pitchAngle;
            const double xi = pairPosition(path, phase, i);
            if (xi > path.end) continue;
            EXPECT_NEAR(table.atPhase(table.phaseCell(phase), i), table(xi), 1e-12 * table(xi));
        }
    // The integral of the interpolant, cell by cell, ends exactly at xi_E.
    const double fine = [&] {
        constexpr int kSteps = 200000;
        double sum = 0.0;
        for (int i = 0; i < kSteps; ++i)
            sum += table(path.start + (path.end - path.start) * (i + 0.5) / kSteps);
        return sum * (path.end - path.start) / kSteps;
    }();
    EXPECT_NEAR(table.integral(), fine, 1e-9 * fine);
    EXPECT_DOUBLE_EQ(table(path.start - 1.0), table(path.start));
    EXPECT_DOUBLE_EQ(table(path.end + 1.0), table(path.end));
}

}  // namespace
}  // namespace kinevar::teeth
