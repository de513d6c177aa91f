#include "teeth/tooth_pair_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tooth_pair_fixtures.h"

namespace kinevar::teeth {
namespace {

using testing::defaultCasePair;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<ToothPairProblem> errorsOf(const ToothPairInputs& pair) {
    std::vector<ToothPairProblem> errors;
    for (const ToothPairProblem& p : checkToothPair(pair))
        if (!p.warning) errors.push_back(p);
    return errors;
}

TEST(ToothPairChecksTest, DefaultCaseAndOrdinaryReliefsPass) {
    EXPECT_TRUE(checkToothPair(defaultCasePair()).empty());
    ToothPairInputs pair =
        testing::withRelief(defaultCasePair(), 20e-6, 0.5, ReliefShape::Parabolic);
    pair.wheel.relief.lengthFraction = 1.0;
    EXPECT_TRUE(checkToothPair(pair).empty());
}

// Each bad input is refused, naming its field and its value in the field's unit (a root circle
// too high is refused for both gears).
TEST(ToothPairChecksTest, BadInputsAreRefusedByName) {
    struct Case {
        const char* what;
        std::function<void(ToothPairInputs&)> change;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"negative relief", [](ToothPairInputs& p) { p.pinion.relief.amount = -1e-6; },
         "pinionTipReliefUm", "-1"},
        {"relief not finite", [](ToothPairInputs& p) { p.wheel.relief.amount = kInf; },
         "wheelTipReliefUm", "inf"},
        {"relief length zero", [](ToothPairInputs& p) { p.pinion.relief.lengthFraction = 0.0; },
         "pinionTipReliefLength", "0"},
        {"relief length above 1", [](ToothPairInputs& p) { p.wheel.relief.lengthFraction = 1.5; },
         "wheelTipReliefLength", "1.5"},
        {"relief length NaN", [](ToothPairInputs& p) { p.wheel.relief.lengthFraction = kNaN; },
         "wheelTipReliefLength", "nan"},
        {"modulus zero", [](ToothPairInputs& p) { p.pinion.young = 0.0; }, "pinionYoung", "0"},
        {"modulus beyond diamond", [](ToothPairInputs& p) { p.wheel.young = 2e12; }, "wheelYoung",
         "2e+12"},
        {"Poisson above 0.5", [](ToothPairInputs& p) { p.wheel.poisson = 0.6; }, "wheelPoisson",
         "0.6"},
        {"Poisson at -1", [](ToothPairInputs& p) { p.pinion.poisson = -1.0; }, "pinionPoisson",
         "-1"},
        // The pinion's root circle, 3.2 mm, inside the tooth's half-thickness of 3.9 mm.
        {"root swallows the tooth", [](ToothPairInputs& p) { p.toolDedendumCoef = 16.7; },
         "toolDedendumCoef", "16.7"},
        {"root above the active profile", [](ToothPairInputs& p) { p.toolDedendumCoef = 0.5; },
         "toolDedendumCoef", "0.5"},
        {"tool tip radius negative", [](ToothPairInputs& p) { p.toolTipRadiusCoef = -0.1; },
         "toolTipRadiusCoef", "-0.1"},
        {"pinion body at the root", [](ToothPairInputs& p) { p.pinion.bodyRadius = 0.065; },
         "shaft1DiameterMm", "130"},
        {"wheel body past the root", [](ToothPairInputs& p) { p.wheel.bodyRadius = 0.08; },
         "shaft2DiameterMm", "160"},
    };
    for (const Case& c : cases) {
        ToothPairInputs pair = defaultCasePair();
        c.change(pair);
        const std::vector<ToothPairProblem> errors = errorsOf(pair);
        ASSERT_FALSE(errors.empty()) << c.what;
        for (const ToothPairProblem& error : errors) {
            EXPECT_EQ(error.field, c.field) << c.what;
            EXPECT_EQ(error.value, c.value) << c.what;
            EXPECT_FALSE(error.message.empty());
        }
    }
}

// A relief needs double contact to have a length: below a contact ratio of 1 it has none.
TEST(ToothPairChecksTest, ReliefWithoutDoubleContactIsRefused) {
    ToothPairInputs pair = defaultCasePair();
    pair.pinion.tipRadius -= 0.45 * pair.module;
    pair.wheel.tipRadius -= 0.45 * pair.module;
    pair.pinion.relief.amount = 5e-6;
    const std::vector<ToothPairProblem> problems = checkToothPair(pair);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].field, "pinionTipReliefLength");
    EXPECT_FALSE(problems[0].warning);
    EXPECT_NE(problems[0].message.find("contact double"), std::string::npos);
    EXPECT_EQ(problems[1].field, "centerDistanceMm");
    EXPECT_TRUE(problems[1].warning);
}

// Wheel teeth that reach past the pinion's tangency point leave the involute. The relief's own
// values are still checked when the path is refused.
TEST(ToothPairChecksTest, InterferenceIsRefused) {
    ToothPairInputs pair = testing::standardPair(18, 120, 0.002);
    pair.wheel.tipRadius += 0.5 * pair.module;
    pair.wheel.relief.amount = -2e-6;
    const std::vector<ToothPairProblem> errors = errorsOf(pair);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].field, "wheelTipReliefUm");
    EXPECT_EQ(errors[1].field, "wheelAddendumCoef");
    EXPECT_EQ(errors[1].value, "1.5");
}

// Outside the range of the body compliance's fit: warnings, not refusals.
TEST(ToothPairChecksTest, FoundationFitRangeGivesWarnings) {
    ToothPairInputs pair = testing::standardPair(18, 40, 0.004, 0.03, 0.01);
    const std::vector<ToothPairProblem> problems = checkToothPair(pair);
    ASSERT_EQ(problems.size(), 2u);
    for (const ToothPairProblem& p : problems) EXPECT_TRUE(p.warning) << p.field;
    EXPECT_EQ(problems[0].field, "pinionTeeth");       // theta_f = 0.167 rad; h_f = 31/5 is fine
    EXPECT_EQ(problems[1].field, "shaft2DiameterMm");  // h_f = 75 / 5 = 15
}

TEST(ToothPairChecksTest, ReliefShapeNames) {
    EXPECT_FALSE(checkReliefShapeName("linear"));
    EXPECT_FALSE(checkReliefShapeName("parabolic"));
    for (const char* name : {"Linear", "quadratic", ""}) {
        const auto problem = checkReliefShapeName(name);
        ASSERT_TRUE(problem) << name;
        EXPECT_EQ(problem->field, "tipReliefShape");
        EXPECT_EQ(problem->value, name);
    }
}

}  // namespace
}  // namespace kinevar::teeth
