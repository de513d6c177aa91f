// ISO 6336-1 method B on the default case: every intermediate value, K_v across the speed
// ranges for classes 6 and 8, the variants the standard leaves open, and the remarks. Figures
// are asserted to the digits they are published with.
#include "iso/iso_dynamic_factor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "iso/iso_from_case.h"
#include "model/derive_parameters.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// True when `value` prints as `printed` with as many decimals.
void expectPrints(double value, std::string_view printed, std::string_view what) {
    const std::size_t point = printed.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(printed.size() - point - 1);
    EXPECT_EQ(fixedText(value, decimals), printed) << what << " = " << shortestText(value);
}

IsoInputs defaultCaseInputs(int accuracyClass = 6) {
    GearPairCase c;
    deriveParameters(c);
    IsoRating rating;
    rating.accuracyClass = accuracyClass;
    return isoInputsFromCase(c, rating);
}

IsoInputs atSpeed(IsoInputs inputs, double speedRpm) {
    inputs.pinionSpeedRpm = speedRpm;
    return inputs;
}

TEST(IsoDynamicFactorTest, DefaultCaseIntermediateValues) {
    const IsoInputs in = defaultCaseInputs();
    const IsoDynamicFactor r = computeIsoDynamicFactor(in);
    struct Row {
        const char* what;
        double value;
        const char* printed;
    };
    const Row rows[] = {
        {"d_b1", r.pinion.base, "131.557"},
        {"d_b2", r.wheel.base, "150.351"},
        {"d_a1", r.pinion.tip, "148"},
        {"d_a2", r.wheel.tip, "168"},
        {"d_f1", r.pinion.root, "130"},
        {"d_f2", r.wheel.root, "150"},
        {"d_m1", r.pinion.mean, "139"},
        {"d_m2", r.wheel.mean, "159"},
        {"u", r.gearRatio, "1.142857"},
        {"eps_alpha", in.contactRatio, "1.4584"},
        {"F_t", r.tangentialLoadN, "1428.57"},
        {"w", r.lineLoadNmm, "47.62"},
        {"q'", r.flexibility, "0.058121"},
        {"c'_th", r.theoreticalSingleStiffness, "17.206"},
        {"C_M", r.correctionCM, "0.8"},
        {"C_R", r.correctionCR, "1.0"},
        {"C_B", r.basicRackFactor, "0.975"},
        {"c' at 100 N/mm", r.singleStiffnessAtFullLoad, "13.420"},
        {"low-load factor", r.lowLoadFactor, "0.8307"},
        {"c'", r.singleStiffness, "11.148"},
        {"c_gamma_alpha", r.meshStiffness, "14.981"},
        {"m_red eq. 30", r.reducedMass, "0.037419"},
        {"m_red eq. 7", r.reducedMassOwnDiameters, "0.037477"},
        {"n_E1", r.resonanceSpeedRpm, "5459"},
        {"k [1e8 N/m]", r.meshStiffnessNPerM * 1e-8, "4.494"},
        {"M", r.reducedMassKg, "1.1226"},
        {"f_n", r.resonanceFrequencyHz, "3184.5"},
        {"N_S", r.resonanceLowerRatio, "0.7415"},
        {"N_S n_E1", r.subcriticalEndRpm, "4048"},
        {"1.15 n_E1", r.mainResonanceEndRpm, "6278"},
        {"1.5 n_E1", r.supercriticalStartRpm, "8189"},
        {"C_v7", r.coefficients.cv7, "0.75"},
    };
    for (const Row& row : rows) expectPrints(row.value, row.printed, row.what);
    EXPECT_NEAR(r.resonanceSpeedRpm, 5459.0, 1.0);
}

TEST(IsoDynamicFactorTest, TolerancesAndExcitationPerClass) {
    struct Row {
        int accuracyClass;
        const char *pitchUnrounded, *profileUnrounded, *pitch, *profile, *basePitch;
        const char *yp, *yf, *pitchEff, *profileEff, *bp, *bf;
        const char *slope, *resonance, *supercritical;
    };
    const Row rows[] = {
        {6, "9.56", "10.18", "9.5", "10", "8.927", "0.670", "0.750", "8.258", "9.250", "1.933",
         "2.166", "1.585", "3.255", "2.676"},
        {8, "19.12", "20.36", "19", "20", "17.854", "1.339", "1.500", "16.515", "18.500", "3.866",
         "4.331", "2.940", "4.610", "4.603"},
    };
    for (const Row& row : rows) {
        const IsoDynamicFactor r = computeIsoDynamicFactor(defaultCaseInputs(row.accuracyClass));
        const IsoKvAtSpeed& at = r.operating;
        const std::string cls = "class " + std::to_string(row.accuracyClass) + " ";
        expectPrints(r.pitchToleranceUnrounded, row.pitchUnrounded, cls + "f_pT unrounded");
        expectPrints(r.profileToleranceUnrounded, row.profileUnrounded, cls + "f_fT unrounded");
        expectPrints(r.pitchTolerance, row.pitch, cls + "f_pT");
        expectPrints(r.profileTolerance, row.profile, cls + "f_fT");
        expectPrints(r.basePitchDeviation, row.basePitch, cls + "f_pb");
        expectPrints(at.pitchAllowanceUm, row.yp, cls + "y_p");
        expectPrints(at.profileAllowanceUm, row.yf, cls + "y_f");
        expectPrints(at.effectivePitchDeviationUm, row.pitchEff, cls + "f_pb,eff");
        expectPrints(at.effectiveProfileDeviationUm, row.profileEff, cls + "f_f,eff");
        expectPrints(at.excitation.bp, row.bp, cls + "B_p");
        expectPrints(at.excitation.bf, row.bf, cls + "B_f");
        EXPECT_EQ(at.excitation.bk, 1.0) << cls << "B_k: no designed relief above class 5";
        EXPECT_FALSE(r.bkFromRelief);
        expectPrints(at.subcriticalSlope, row.slope, cls + "K");
        expectPrints(at.mainResonanceFactor, row.resonance, cls + "eq. 20");
        expectPrints(at.supercriticalFactor, row.supercritical, cls + "eq. 21");
    }
}

TEST(IsoDynamicFactorTest, KvAtTheDefaultCaseSpeeds) {
    struct Row {
        double speedRpm;
        const char *v, *x, *n;
        IsoSpeedRange range;
        const char *raw6, *limited6, *raw8, *limited8;
    };
    using enum IsoSpeedRange;
    const Row rows[] = {
        {1000, "7.33", "1.93", "0.183", Subcritical, "1.290", "1.290", "1.539", "1.539"},
        {2000, "14.66", "3.86", "0.366", Subcritical, "1.581", "1.581", "2.077", "2.000"},
        {4000, "29.32", "7.72", "0.733", Subcritical, "2.161", "2.000", "3.154", "2.000"},
        {5000, "36.65", "9.65", "0.916", MainResonance, "3.255", "3.255", "4.610", "4.610"},
        {6000, "43.98", "11.59", "1.099", MainResonance, "3.255", "3.255", "4.610", "4.610"},
        {8000, "58.64", "15.45", "1.465", Intermediate, "2.734", "2.000", "4.604", "2.000"},
    };
    for (const Row& row : rows) {
        const std::string speed = std::to_string(static_cast<int>(row.speedRpm)) + " rpm ";
        const IsoKvAtSpeed six =
            computeIsoDynamicFactor(atSpeed(defaultCaseInputs(6), row.speedRpm)).operating;
        const IsoKvAtSpeed eight =
            computeIsoDynamicFactor(atSpeed(defaultCaseInputs(8), row.speedRpm)).operating;
        expectPrints(six.pitchLineSpeedMs, row.v, speed + "v");
        expectPrints(six.speedParameterMs, row.x, speed + "x");
        expectPrints(six.resonanceRatio, row.n, speed + "N");
        EXPECT_EQ(six.range, row.range) << speed;
        EXPECT_EQ(eight.range, row.range) << speed;
        expectPrints(six.kvRaw, row.raw6, speed + "class 6 raw");
        expectPrints(six.kvLimited, row.limited6, speed + "class 6 limited");
        expectPrints(eight.kvRaw, row.raw8, speed + "class 8 raw");
        expectPrints(eight.kvLimited, row.limited8, speed + "class 8 limited");
        // Method C only where method B is not recommended.
        EXPECT_EQ(six.kvMethodCRaw.has_value(), row.speedRpm == 1000) << speed;
    }
    const IsoKvAtSpeed six = computeIsoDynamicFactor(atSpeed(defaultCaseInputs(6), 1000)).operating;
    const IsoKvAtSpeed eight =
        computeIsoDynamicFactor(atSpeed(defaultCaseInputs(8), 1000)).operating;
    expectPrints(*six.kvMethodCRaw, "1.449", "class 6 method C");
    expectPrints(*six.kvMethodCLimited, "1.449", "class 6 method C limited");
    expectPrints(*eight.kvMethodCRaw, "2.095", "class 8 method C");
    EXPECT_EQ(*eight.kvMethodCLimited, 2.0);
}

// Limited value, raw value, at 1000, 2000, 4000, 5000, 6000, 8000 rpm.
TEST(IsoDynamicFactorTest, VariantsOverTheSpeedRange) {
    const std::vector<double> speeds{1000, 2000, 4000, 5000, 6000, 8000};
    struct Row {
        const char* variant;
        int accuracyClass;
        IsoMaterialGroup group;
        double sigmaHlim;
        bool deviationFree;
        const char* limited[6];
        const char* raw[6];
    };
    using enum IsoMaterialGroup;
    const Row rows[] = {
        {"through-hardened",
         6,
         Steel,
         700,
         false,
         {"1.249", "1.498", "1.996", "3.030", "3.030", "2.000"},
         {"1.249", "1.498", "1.996", "3.030", "3.030", "2.423"}},
        {"through-hardened",
         8,
         Steel,
         700,
         false,
         {"1.456", "1.912", "2.000", "4.160", "4.160", "2.000"},
         {"1.456", "1.912", "2.824", "4.160", "4.160", "3.983"}},
        {"deviation-free",
         6,
         SurfaceHardened,
         1500,
         true,
         {"1.042", "1.084", "1.169", "1.900", "1.900", "1.000"},
         {"1.042", "1.084", "1.169", "1.900", "1.900", "0.864"}},
        {"deviation-free",
         8,
         Steel,
         700,
         true,
         {"1.042", "1.084", "1.169", "1.900", "1.900", "1.000"},
         {"1.042", "1.084", "1.169", "1.900", "1.900", "0.864"}},
    };
    for (const Row& row : rows) {
        IsoInputs in = defaultCaseInputs(row.accuracyClass);
        in.rating.materialGroup = row.group;
        in.rating.sigmaHlim = row.sigmaHlim;
        const std::vector<IsoKvAtSpeed> curve = isoKvCurve(in, speeds);
        ASSERT_EQ(curve.size(), speeds.size());
        for (std::size_t i = 0; i < speeds.size(); ++i) {
            const std::string what = std::string(row.variant) + " class " +
                                     std::to_string(row.accuracyClass) + " at " +
                                     shortestText(speeds[i]) + " rpm";
            EXPECT_EQ(curve[i].speedRpm, speeds[i]);
            const IsoKvAtSpeed& at = curve[i];
            expectPrints(row.deviationFree ? at.kvDeviationFreeLimited : at.kvLimited,
                         row.limited[i], what + " limited");
            expectPrints(row.deviationFree ? at.kvDeviationFreeRaw : at.kvRaw, row.raw[i],
                         what + " raw");
        }
    }
}

TEST(IsoDynamicFactorTest, RemarksThatApply) {
    using enum IsoRemarkKind;
    struct Row {
        double speedRpm, torqueNm;
        int accuracyClass;
        std::vector<IsoRemarkKind> kinds;
        const char* quoted;  // a value the first remark must give
    };
    const Row rows[] = {
        {1000, 100, 6, {MethodBNotRecommended, LowLineLoad, VibrationRisk}, "1.449"},
        {1000, 100, 7, {MethodBNotRecommended, LowLineLoad, VibrationRisk}, "classe 7"},
        {4000, 100, 6, {CappedAtTwo, LowLineLoad, VibrationRisk}, "2.161"},
        {5000, 100, 6, {MainResonance, LowLineLoad, VibrationRisk}, "0.916"},
        {8000, 100, 6, {IntermediateRange, CappedAtTwo, LowLineLoad, VibrationRisk}, "1.465"},
        {2000, 200, 6, {LowLineLoad}, "95.24"},  // w between 50 and 100 N/mm
        {2000, 1000, 6, {}, ""},
    };
    for (const Row& row : rows) {
        IsoInputs in = atSpeed(defaultCaseInputs(row.accuracyClass), row.speedRpm);
        in.pinionTorqueNm = row.torqueNm;
        const std::vector<IsoRemark> remarks = computeIsoDynamicFactor(in).remarks;
        std::vector<IsoRemarkKind> kinds;
        for (const IsoRemark& remark : remarks) kinds.push_back(remark.kind);
        EXPECT_EQ(kinds, row.kinds) << row.speedRpm << " rpm, " << row.torqueNm << " N·m";
        if (!remarks.empty()) {
            EXPECT_NE(remarks.front().text.find(row.quoted), std::string::npos)
                << remarks.front().text;
        }
    }
}

TEST(IsoDynamicFactorTest, InputsFromTheDefaultCase) {
    const IsoInputs in = defaultCaseInputs();
    EXPECT_EQ(in.pinionTeeth, 35);
    EXPECT_EQ(in.wheelTeeth, 40);
    EXPECT_EQ(in.faceWidthMm, 30.0);
    EXPECT_EQ(in.pinionTipDiameterMm, 148.0);
    EXPECT_EQ(in.wheelRootDiameterMm, 150.0);
    EXPECT_EQ(in.pinionDensity, 7800.0);
    EXPECT_EQ(in.pinionTorqueNm, 100.0);
    EXPECT_EQ(in.pinionSpeedRpm, 2000.0);
    expectPrints(in.contactRatio, "1.4584", "eps_alpha");

    // The narrower gear carries the load; a case's own normalisation shows through.
    GearPairCase c;
    c.wheelWidthMm = 20.0;
    c.motorTorque = -150.0;
    c.pinionAddendumCoef = 0.8;
    deriveParameters(c);
    const IsoInputs other = isoInputsFromCase(c);
    EXPECT_EQ(other.faceWidthMm, 20.0);
    EXPECT_EQ(other.pinionTorqueNm, 150.0);
    EXPECT_DOUBLE_EQ(other.pinionTipDiameterMm, 146.4);
    EXPECT_EQ(other.rating.accuracyClass, 6);
    EXPECT_EQ(other.rating.sigmaHlim, 1500.0);
}

// The designed tip relief is the tooth-geometry model's; the other models' profiles, and a
// geometric gear without relief, are unmodified (running-in relief C_ay in the standard).
TEST(IsoDynamicFactorTest, DesignedReliefComesFromTheToothGeometryModel) {
    struct Row {
        MeshModelKind model;
        double pinionUm, wheelUm;
        std::optional<double> pinionTip, wheelTip;
    };
    const Row rows[] = {
        {MeshModelKind::Classic, 12.0, 8.0, std::nullopt, std::nullopt},
        {MeshModelKind::Periodic, 12.0, 8.0, std::nullopt, std::nullopt},
        {MeshModelKind::Geometric, 12.0, 0.0, 12.0, std::nullopt},
    };
    for (const Row& row : rows) {
        GearPairCase c;
        c.meshModel = row.model;
        c.pinionTipReliefUm = row.pinionUm;
        c.wheelTipReliefUm = row.wheelUm;
        const IsoRating rating = isoRatingOfCase(c);
        EXPECT_EQ(rating.pinionTipReliefUm, row.pinionTip) << int(row.model);
        EXPECT_EQ(rating.wheelTipReliefUm, row.wheelTip) << int(row.model);
        EXPECT_EQ(rating.pinionRootReliefUm, 0.0);
    }
}

}  // namespace
}  // namespace kinevar
