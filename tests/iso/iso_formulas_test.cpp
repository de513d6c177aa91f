// The pieces of ISO 6336-1 method B one by one, at the places where an implementation slips: the
// stiffness fit's coefficients, the two branches of N_S, the range boundaries, the footnote that
// drops tip relief from B_k for coarse classes, the tolerance rounding, and the inputs refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "iso/iso_dynamic_factor.h"
#include "iso/iso_input_checks.h"
#include "iso/iso_method_c.h"
#include "iso/iso_speed_ranges.h"
#include "iso/iso_stiffness.h"
#include "iso/iso_tolerances.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

TEST(IsoFormulasTest, SingleStiffnessFit) {
    // Virtual tooth counts of z = 17/103 at β = 15.8°: ISO/TR 6336-30, example 1.
    const double zn1 = 18.9051;
    const double zn2 = 114.5428;
    EXPECT_EQ(fixedText(1.0 / singleToothFlexibility(zn1, zn2, 0.145, 0.0), 5), "17.85584");
    // A wheel shift exercises C6, C7 and C9 (on x2², not x1², which would give 18.23824).
    EXPECT_EQ(fixedText(1.0 / singleToothFlexibility(zn1, zn2, 0.145, 0.3), 5), "18.19658");
    EXPECT_EQ(basicRackFactor(1.2, 20.0), 1.0);
    EXPECT_NEAR(basicRackFactor(1.25, 17.5), 0.975 * 0.95, 1e-15);
    EXPECT_EQ(lowLoadStiffnessFactor(100.0), 1.0);
    EXPECT_EQ(lowLoadStiffnessFactor(400.0), 1.0);
    EXPECT_NEAR(lowLoadStiffnessFactor(6.25), 0.5, 1e-15);
}

TEST(IsoFormulasTest, ResonanceLowerRatioBranches) {
    struct Row {
        double lineLoad, expected, tolerance;
    };
    const Row rows[] = {
        {25.0, 0.675, 1e-15},  // 0.5 + 0.35·√0.25
        {99.99, 0.85, 2e-5},   // just below 100 N/mm, continuous
        {100.0, 0.85, 0.0},    // the constant from 100 N/mm on
        {150.0, 0.85, 0.0},    // not 0.5 + 0.35·√1.5 = 0.929
        {1000.0, 0.85, 0.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(resonanceLowerRatio(row.lineLoad), row.expected, row.tolerance)
            << "w = " << row.lineLoad;
    EXPECT_LT(resonanceLowerRatio(99.99), 0.85);
}

TEST(IsoFormulasTest, RangeBoundaries) {
    using enum IsoSpeedRange;
    const double ns = 0.7415;
    struct Row {
        double n;
        IsoSpeedRange range;
    };
    const Row rows[] = {
        {0.0, Subcritical},    {ns, Subcritical},           {ns + 1e-9, MainResonance},
        {1.15, MainResonance}, {1.15 + 1e-9, Intermediate}, {1.5 - 1e-9, Intermediate},
        {1.5, Supercritical},  {3.0, Supercritical},
    };
    for (const Row& row : rows) EXPECT_EQ(speedRange(row.n, ns), row.range) << "N = " << row.n;
}

TEST(IsoFormulasTest, FactorAcrossTheRanges) {
    const IsoDynamicCoefficients c = dynamicCoefficients(1.4584);
    const IsoExcitation b{1.933, 2.166, 1.0};
    const double ns = 0.7415;
    const double resonance = mainResonanceFactor(c, b);
    const double supercritical = supercriticalFactor(c, b);
    // Linear below N_S, then the jump up to the plateau that the standard builds in.
    EXPECT_EQ(methodBFactor(ns, ns, c, b), ns * subcriticalSlope(c, b) + 1.0);
    EXPECT_EQ(methodBFactor(ns + 1e-9, ns, c, b), resonance);
    EXPECT_GT(resonance - methodBFactor(ns, ns, c, b), 0.5);
    // The blend meets the plateau at 1.15 and the supercritical value at 1.5, not the reverse.
    EXPECT_NEAR(methodBFactor(1.15 + 1e-9, ns, c, b), resonance, 1e-8);
    EXPECT_NEAR(methodBFactor(1.5 - 1e-9, ns, c, b), supercritical, 1e-8);
    EXPECT_NEAR(methodBFactor(1.325, ns, c, b), (resonance + supercritical) / 2.0, 1e-12);
    EXPECT_EQ(methodBFactor(1.5, ns, c, b), supercritical);
    EXPECT_GT(resonance, supercritical);
}

TEST(IsoFormulasTest, LimitsOfTheRatingValue) {
    using enum IsoSpeedRange;
    struct Row {
        double raw;
        IsoSpeedRange range;
        double limited;
    };
    const Row rows[] = {
        {0.864, Intermediate, 1.0},    {0.75, Supercritical, 1.0}, {0.9, MainResonance, 1.0},
        {2.161, Subcritical, 2.0},     {2.734, Intermediate, 2.0}, {2.5, Supercritical, 2.0},
        {3.255, MainResonance, 3.255}, {1.5, Subcritical, 1.5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(limitedFactor(row.raw, row.range), row.limited) << row.raw;
}

TEST(IsoFormulasTest, Table8Coefficients) {
    struct Row {
        double eps;
        double cv[7];
    };
    const Row rows[] = {
        {1.4584, {0.32, 0.34, 0.23, 0.90, 0.47, 0.47, 0.75}},
        {1.5, {0.32, 0.34, 0.23, 0.90, 0.47, 0.47, 0.75}},
        {1.8, {0.32, 0.34, 0.23, 0.90, 0.47, 0.47, 0.8015268}},
        {2.2, {0.32, 0.3, 0.15, 0.6052632, 0.47, 0.2608696, 0.9484732}},
        {2.7, {0.32, 0.57 / 2.4, 0.096 / 1.14, 0.435 / 1.26, 0.47, 0.12 / 0.96, 1.0}},
    };
    for (const Row& row : rows) {
        const IsoDynamicCoefficients c = dynamicCoefficients(row.eps);
        const double got[7] = {c.cv1, c.cv2, c.cv3, c.cv4, c.cv5, c.cv6, c.cv7};
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(got[i], row.cv[i], 5e-8) << "eps " << row.eps << " C_v" << i + 1;
    }
}

TEST(IsoFormulasTest, TipReliefOnlyForFineClasses) {
    // Default case, 2000 rpm: c′ = 11.148 N/(mm·µm), w = 47.62 N/mm.
    struct Row {
        int accuracyClass;
        std::optional<double> tip1, tip2;
        double root1, root2;
        const char* bk;
        const char* bkDeviationFree;
    };
    const Row rows[] = {
        // min(C_a1 + C_f2, C_a2 + C_f1) = min(10 + 3, 4 + 0) = 4 µm.
        {5, 10.0, 4.0, 0.0, 3.0, "0.06355", "0.06355"},
        {6, 10.0, 4.0, 0.0, 3.0, "1.00000", "0.06355"},
        // Unmodified profiles: the running-in relief C_ay = 1.995 µm, worn only with deviations.
        {5, std::nullopt, std::nullopt, 0.0, 0.0, "0.53286", "1.00000"},
        {1, std::nullopt, 4.0, 0.0, 0.0, "0.53286", "1.00000"},
        {11, std::nullopt, std::nullopt, 0.0, 0.0, "1.00000", "1.00000"},
    };
    for (const Row& row : rows) {
        IsoInputs in;
        in.contactRatio = 1.4583790944289077;
        in.rating.accuracyClass = row.accuracyClass;
        in.rating.pinionTipReliefUm = row.tip1;
        in.rating.wheelTipReliefUm = row.tip2;
        in.rating.pinionRootReliefUm = row.root1;
        in.rating.wheelRootReliefUm = row.root2;
        const IsoDynamicFactor r = computeIsoDynamicFactor(in);
        EXPECT_EQ(fixedText(r.operating.excitation.bk, 5), row.bk) << "class " << row.accuracyClass;
        EXPECT_EQ(fixedText(r.bkDeviationFree, 5), row.bkDeviationFree)
            << "class " << row.accuracyClass;
    }
    EXPECT_EQ(fixedText(runningInTipReliefUm(1500.0), 3), "1.995");
}

TEST(IsoFormulasTest, Tolerances) {
    struct Rounding {
        double unrounded, rounded;
    };
    const Rounding roundings[] = {{1.69, 1.7}, {4.94, 4.9}, {5.0, 5.0},    {7.24, 7.0}, {7.26, 7.5},
                                  {9.56, 9.5}, {9.8, 10.0}, {10.18, 10.0}, {19.12, 19}, {20.6, 21}};
    for (const Rounding& r : roundings)
        EXPECT_EQ(roundedToleranceUm(r.unrounded), r.rounded) << r.unrounded;
    // Class 5 is the base, each class a factor √2.
    EXPECT_NEAR(singlePitchToleranceUm(160.0, 4.0, 5), 6.76, 1e-12);
    EXPECT_NEAR(singlePitchToleranceUm(160.0, 4.0, 1), 1.69, 1e-12);
    EXPECT_NEAR(profileFormToleranceUm(4.0, 7), 14.4, 1e-12);
}

TEST(IsoFormulasTest, RunningInAllowances) {
    using enum IsoMaterialGroup;
    struct Row {
        IsoMaterialGroup group;
        double sigmaHlim, deviation, speed, expected;
    };
    const Row rows[] = {
        {SurfaceHardened, 1500, 30, 50, 2.25},
        {SurfaceHardened, 1500, 50, 1, 3.0},
        {Steel, 700, 100, 5, 160.0 / 7.0},  // no limit up to 5 m/s
        {Steel, 700, 20, 8, 160.0 / 35.0},
        {Steel, 700, 100, 8, 128.0 / 7.0},
        {Steel, 700, 100, 12, 64.0 / 7.0},
        {GreyIron, 0, 100, 4, 27.5},
        {GreyIron, 0, 100, 10, 22.0},
        {GreyIron, 0, 100, 12, 11.0},
        {GreyIron, 0, 20, 12, 5.5},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(runningInAllowanceUm(row.group, row.sigmaHlim, row.deviation, row.speed),
                    row.expected, 1e-12)
            << static_cast<int>(row.group) << " f " << row.deviation << " v " << row.speed;
}

TEST(IsoFormulasTest, MethodC) {
    // Below x = 0.2 m/s K3 is 2; the line load counts as at least 100 N/mm.
    EXPECT_NEAR(*methodCFactor(8, 200.0, 0.1), 1.04296, 1e-12);
    EXPECT_NEAR(*methodCFactor(6, 20.0, 0.15), 1.05049, 1e-12);
    EXPECT_FALSE(methodCFactor(7, 100.0, 1.0).has_value());
    // x does not depend on which gear drives.
    EXPECT_NEAR(methodSpeedParameter(10.0, 35, 40), methodSpeedParameter(10.0, 40, 35), 1e-12);
}

TEST(IsoFormulasTest, DrivingGearLargerThanTheDriven) {
    // The stiffness fit and the tolerances take the smaller and the larger gear whichever drives.
    IsoInputs in;
    in.contactRatio = 1.4583790944289077;
    std::swap(in.pinionTeeth, in.wheelTeeth);
    std::swap(in.pinionTipDiameterMm, in.wheelTipDiameterMm);
    std::swap(in.pinionRootDiameterMm, in.wheelRootDiameterMm);
    in.pinionTorqueNm = 100.0 * 40.0 / 35.0;
    const IsoDynamicFactor r = computeIsoDynamicFactor(in);
    EXPECT_EQ(fixedText(r.theoreticalSingleStiffness, 3), "17.206");
    EXPECT_EQ(r.pitchTolerance, 9.5);
    EXPECT_EQ(fixedText(r.lineLoadNmm, 2), "47.62");
    EXPECT_EQ(fixedText(r.meshStiffness, 3), "14.981");
    // The same mesh frequency at resonance, to the few 0.1 % by which eq. 30 depends on the side.
    EXPECT_NEAR(r.resonanceFrequencyHz, 3184.5, 0.002 * 3184.5);
}

TEST(IsoFormulasTest, RefusedInputs) {
    struct Row {
        const char* field;
        std::function<void(IsoInputs&)> spoil;
        const char* value;
    };
    const Row rows[] = {
        {"pinionTeeth", [](IsoInputs& in) { in.pinionTeeth = 0; }, "0"},
        {"moduleMm", [](IsoInputs& in) { in.moduleMm = -4.0; }, "-4"},
        {"pressureAngleDeg", [](IsoInputs& in) { in.pressureAngleDeg = 90.0; }, "90"},
        {"faceWidthMm", [](IsoInputs& in) { in.faceWidthMm = NAN; }, "nan"},
        {"wheelTipDiameterMm", [](IsoInputs& in) { in.wheelTipDiameterMm = 150.0; }, "150"},
        {"pinionRimInnerDiameterMm", [](IsoInputs& in) { in.pinionRimInnerDiameterMm = 139.0; },
         "139"},
        {"wheelDensity", [](IsoInputs& in) { in.wheelDensity = 0.0; }, "0"},
        {"contactRatio", [](IsoInputs& in) { in.contactRatio = 0.0; }, "0"},
        {"pinionTorqueNm", [](IsoInputs& in) { in.pinionTorqueNm = 0.0; }, "0"},
        {"pinionSpeedRpm", [](IsoInputs& in) { in.pinionSpeedRpm = -1.0; }, "-1"},
        {"accuracyClass", [](IsoInputs& in) { in.rating.accuracyClass = 12; }, "12"},
        {"sigmaHlim", [](IsoInputs& in) { in.rating.sigmaHlim = 0.0; }, "0"},
        {"applicationFactor", [](IsoInputs& in) { in.rating.applicationFactor = INFINITY; }, "inf"},
        {"wheelTipReliefUm", [](IsoInputs& in) { in.rating.wheelTipReliefUm = -2.0; }, "-2"},
    };
    EXPECT_TRUE(checkIsoInputs(IsoInputs{}).empty());
    for (const Row& row : rows) {
        IsoInputs in;
        row.spoil(in);
        const std::vector<IsoInputProblem> problems = checkIsoInputs(in);
        ASSERT_EQ(problems.size(), 1u) << row.field;
        EXPECT_EQ(problems[0].field, row.field);
        EXPECT_EQ(problems[0].message.rfind(std::string(row.field) + " = " + row.value + " : ", 0),
                  0u)
            << problems[0].message;
    }
}

}  // namespace
}  // namespace kinevar
