#include "check/case_validation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "model/case_fields.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;

std::vector<CaseProblem> problemsOf(const char* key, double value,
                                    const ValidationLimits& limits = {}) {
    GearPairCase c;
    const InputField* field = findInputField(key);
    if (field->type == FieldType::Integer)
        c.*(field->integer) = static_cast<std::int32_t>(value);
    else
        c.*(field->real) = value;
    deriveParameters(c);
    return validateCase(DerivedModel(c), limits);
}

TEST(CaseValidationTest, DefaultCaseHasNoProblem) {
    GearPairCase c;
    deriveParameters(c);
    EXPECT_TRUE(validateCase(DerivedModel(c), {8ull << 30, "MemAvailable"}).empty());
}

TEST(CaseValidationTest, RefusesInputsThatGiveNoMeaningfulModel) {
    struct Row {
        const char* key;
        double value;
        const char* named;  // the field the refusal names
        const char* shown;  // in the message: the field and its value
    };
    const Row rows[] = {
        {"pointsPerTurn", 0, "pointsPerTurn", "pointsPerTurn) = 0"},
        {"pointsPerTurn", -5, "pointsPerTurn", "pointsPerTurn) = -5"},
        {"turnCount", -1, "turnCount", "turnCount) = -1"},
        {"inputSpeedRpm", 0, "inputSpeedRpm", "inputSpeedRpm) = 0"},
        {"moduleMm", 0, "moduleMm", "moduleMm) = 0"},
        {"pinionWidthMm", 0, "pinionWidthMm", "pinionWidthMm) = 0"},
        {"wheelWidthMm", 0, "wheelWidthMm", "wheelWidthMm) = 0"},
        {"pinionDensity", 0, "pinionDensity", "pinionDensity) = 0"},
        {"motorInertia", 0, "motorInertia", "motorInertia) = 0"},
        {"loadInertia", 0, "loadInertia", "loadInertia) = 0"},
        {"shaft1DiameterMm", 0, "shaft1DiameterMm", "shaft1DiameterMm) = 0"},
        {"shaft2DiameterMm", 0, "shaft2DiameterMm", "shaft2DiameterMm) = 0"},
        {"shaft1L11Mm", 0, "shaft1L11Mm", "shaft1L11Mm) = 0"},
        {"shaft1L12Mm", 0, "shaft1L12Mm", "shaft1L12Mm) = 0"},
        {"shaft2L21Mm", 0, "shaft2L21Mm", "shaft2L21Mm) = 0"},
        {"shaft2L22Mm", 0, "shaft2L22Mm", "shaft2L22Mm) = 0"},
        {"turnCount", 2000000000, "pointsPerTurn", "« Nb de tours » = 2000000000"},
        // Masses and inertias that are zero or subnormal once derived, though no input is zero.
        {"moduleMm", 1e-80, "moduleMm", "moduleMm) = 1e-80 : la grandeur dérivée J1"},
        {"pinionDensity", 5e-324, "pinionDensity",
         "pinionDensity) = 5e-324 : la grandeur dérivée m1"},
        {"wheelWidthMm", 5e-324, "wheelWidthMm", "wheelWidthMm) = 5e-324 : la grandeur dérivée m2"},
        {"motorInertia", 1e-310, "motorInertia", "motorInertia) = 1e-310"},
        {"loadInertia", -1e-315, "loadInertia", "loadInertia) = 1e-315"},
        {"pinionTeeth", 2147483647, "pinionTeeth",
         "« Nombre de dents » (Roue menée, Définition, "
         "wheelTeeth) = 40, la somme"},
    };
    for (const Row& row : rows) {
        const auto problems = problemsOf(row.key, row.value);
        ASSERT_TRUE(hasErrors(problems)) << row.key << " " << row.value;
        const CaseProblem& first = problems.front();
        EXPECT_EQ(first.severity, Severity::Error);
        EXPECT_EQ(first.field, row.named) << first.message;
        const std::string label(findInputField(first.field)->label);
        EXPECT_THAT(first.message, HasSubstr("« " + label + " »")) << first.message;
        EXPECT_THAT(first.message, HasSubstr(row.shown));
    }
}

TEST(CaseValidationTest, RefusesHistoriesThatDoNotFitInMemory) {
    // 5000 x 2000 turns: 10 million columns, 2 GB of histories.
    const auto problems = problemsOf("turnCount", 2000, {1ull << 30, "MemAvailable"});
    ASSERT_TRUE(hasErrors(problems));
    EXPECT_EQ(problems.front().field, "pointsPerTurn");
    EXPECT_THAT(problems.front().message,
                HasSubstr("demanderaient 2.0 Go de mémoire, mais seuls 1.1 Go sont disponibles "
                          "(MemAvailable)."));
    EXPECT_FALSE(hasErrors(problemsOf("turnCount", 2000, {2ull << 30, "MemAvailable"})));
}

TEST(CaseValidationTest, NamesTheInputsOfANonFiniteDerivedQuantity) {
    // A zero pressure angle at the standard centre distance puts acos() outside its domain.
    GearPairCase c;
    c.pressureAngleDeg = 0.0;
    c.centerDistanceMm = 150.0;
    deriveParameters(c);
    ASSERT_FALSE(std::isfinite(c.alphaW) && std::isfinite(c.approachAngle));
    const auto problems = validateCase(DerivedModel(c));
    ASSERT_TRUE(hasErrors(problems));
    EXPECT_EQ(problems.front().field, "pressureAngleDeg");
    EXPECT_THAT(problems.front().message, HasSubstr("« Anglr pres. [degré] »"));
    EXPECT_THAT(problems.front().message, HasSubstr("« Entraxe [mm] »"));
}

TEST(CaseValidationTest, WarnsAboutAnUnstableTimeStep) {
    const auto problems = problemsOf("pointsPerTurn", 100);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].severity, Severity::Warning);
    EXPECT_EQ(problems[0].field, "pointsPerTurn");
    EXPECT_THAT(problems[0].message, HasSubstr("au moins 343 points par tour"));
    EXPECT_TRUE(problemsOf("pointsPerTurn", 343).empty());
    EXPECT_FALSE(problemsOf("pointsPerTurn", 342).empty());
}

TEST(CaseValidationTest, WarnsAboutAContactRatioBelowOne) {
    const auto problems = problemsOf("centerDistanceMm", 160.0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].severity, Severity::Warning);
    EXPECT_EQ(problems[0].field, "centerDistanceMm");
    EXPECT_THAT(problems[0].message, HasSubstr("rapport de conduite vaut 0.000"));
}

// Inputs that look mistyped are warned about, naming the field; the run still goes on.
TEST(CaseValidationTest, WarnsAboutInputsThatLookMistyped) {
    struct Row {
        const char* key;
        double value;
        const char* named;     // the field warned about; nullptr: no warning at all
        const char* expected;  // in that warning
    };
    const Row rows[] = {
        {"shaft1Young", 210, "shaft1Young",
         "shaft1Young) = 210 : le module d'Young se donne en pascals"},
        {"shaft1Young", 210, "shaft1Young", "210 GPa = 2.1e+11 Pa."},
        {"wheelYoung", -0.5, "wheelYoung", "wheelYoung) = 0.5 : le module d'Young"},
        {"pinionYoung", 0, "pinionYoung", "plus souple que tout métal."},
        {"shaft2Young", 1e9, nullptr, nullptr},
        // The load balances 100 N·m through 40 / 35 at 114.285714 N·m; 1 % either way is allowed.
        {"loadTorque", 113.2, nullptr, nullptr},
        {"loadTorque", 115.4, nullptr, nullptr},
        {"loadTorque", 113.1, "loadTorque",
         "(100 × 40 / 35 = 114.286 N·m) : l'entraînement "
         "accélère sans fin"},
        {"loadTorque", -115.5, "loadTorque", "ralentit puis tourne à l'envers"},
        {"pinionTeeth", 18, "loadTorque", "prendre « Couple charge [N·m] » = 222.222."},
        {"motorTorque", 0, "loadTorque", "(0 × 40 / 35 = 0 N·m)"},
    };
    for (const Row& row : rows) {
        const auto problems = problemsOf(row.key, row.value);
        EXPECT_FALSE(hasErrors(problems)) << row.key;
        if (!row.named) {
            EXPECT_TRUE(problems.empty()) << row.key << " " << problems.front().message;
            continue;
        }
        const auto warning =
            std::find_if(problems.begin(), problems.end(),
                         [&row](const CaseProblem& p) { return p.field == row.named; });
        ASSERT_NE(warning, problems.end()) << row.key << " " << row.value;
        EXPECT_EQ(warning->severity, Severity::Warning);
        EXPECT_THAT(warning->message, HasSubstr(row.expected));
    }
}

}  // namespace
}  // namespace kinevar
