// The inputs that differ between compared cases, and figure tables merged side by side.
#include "compare/comparison_table.h"

#include <gtest/gtest.h>

#include "compare/sweep_figures.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

NamedValues values(std::initializer_list<NamedValue> list) {
    return NamedValues(list);
}

TEST(CaseDifferences, WordsWhatDiffersBetweenTwoCases) {
    const NamedValues reference =
        values({{"inputSpeedRpm", "2000"}, {"pinionTipReliefUm", "0"}, {"motorTorque", "150"}});
    const NamedValues changed =
        values({{"inputSpeedRpm", "3000"}, {"pinionTipReliefUm", "15"}, {"motorTorque", "150"}});
    const NamedValues shorter = values({{"inputSpeedRpm", "2000"}, {"motorTorque", "150"}});
    struct Case {
        const char* name;
        std::vector<NamedValues> cases;
        std::string text;  // case 1 against case 0
    };
    const Case table[] = {
        {"same", {reference, reference}, "cas identiques"},
        {"two inputs", {reference, changed}, "inputSpeedRpm 2000 → 3000, pinionTipReliefUm 0 → 15"},
        {"key missing", {reference, shorter}, "pinionTipReliefUm 0 → —"},
        {"order of the first",
         {changed, reference},
         "inputSpeedRpm 3000 → 2000, pinionTipReliefUm 15 → 0"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(differenceText(differingValues(c.cases), 0, 1), c.text);
    }
}

TEST(CaseDifferences, ListsAKeyThatAnyCaseChangesAndWordsEachPairApart) {
    const NamedValues a = values({{"inputSpeedRpm", "2000"}, {"motorTorque", "150"}});
    const NamedValues b = values({{"inputSpeedRpm", "2000"}, {"motorTorque", "100"}});
    const auto differences = differingValues({a, b, a});
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].key, "motorTorque");
    EXPECT_EQ(differences[0].values, (std::vector<std::string>{"150", "100", "150"}));
    EXPECT_EQ(differenceText(differences, 0, 1), "motorTorque 150 → 100");
    EXPECT_EQ(differenceText(differences, 0, 2), "cas identiques");
}

TEST(CaseDifferences, NamesExactlyTheInputsSetOnARealCase) {
    GearPairCase reference;
    GearPairCase changed;
    changed.inputSpeedRpm = 3000.0;
    changed.friction2 = 0.125;
    changed.meshModel = MeshModelKind::Periodic;
    const auto differences =
        differingValues({caseInputValues(reference), caseInputValues(changed)});
    EXPECT_EQ(differenceText(differences, 0, 1),
              "inputSpeedRpm 2000 → 3000, friction2 0 → 0.125, meshModel classic → periodic");
}

// Two figure tables as a run gives them: a steady state named after its window, harmonics named
// after their frequency, and a note.
std::vector<FigureSection> runTable(const std::string& window, const std::string& frequency,
                                    const std::string& kv, bool steady) {
    std::vector<FigureSection> table = {
        {"Réponse dynamique",
         {"Tout le calcul", "Dernier tour"},
         {{"Force de contact maximale", {"2000.0", "1900.0"}, "N"}}}};
    if (steady) {
        table.push_back({"Régime établi : " + window, {}, {{"Facteur dynamique K_v", {kv}, ""}}});
        table.push_back({"Harmoniques", {}, {{"Ordre 1 (" + frequency + " Hz)", {"12.5"}, ""}}});
    } else {
        table.push_back({"Trop court.", {}, {}});
    }
    table.push_back({"Référence", {}, {{"Force statique", {"1520.3"}, "N"}}});
    table.push_back({"Lu dans les fichiers.", {}, {}});
    return table;
}

TEST(ComparisonTable, MergesTablesByPlaceWhateverVariesInTheirNames) {
    const Comparison c = compareBases(
        "calculs",
        {{"lent", runTable("", "", "", false)},
         {"moyen", runTable("12 périodes, modèle périodique", "1166.7", "1.234", true)},
         {"vif", runTable("24 périodes, modèle périodique", "1750.0", "2.500", true)}},
        {values({{"inputSpeedRpm", "1000"}}), values({{"inputSpeedRpm", "2000"}}),
         values({{"inputSpeedRpm", "3000"}})});
    struct Row {
        std::string section, label, unit;
        std::vector<std::string> values;
    };
    const std::vector<Row> expected = {
        {"Réponse dynamique",
         "Force de contact maximale — Tout le calcul",
         "N",
         {"2000.0", "2000.0", "2000.0"}},
        {"Réponse dynamique",
         "Force de contact maximale — Dernier tour",
         "N",
         {"1900.0", "1900.0", "1900.0"}},
        {"Régime établi",
         "Fenêtre et modèle",
         "",
         {"—", "12 périodes, modèle périodique", "24 périodes, modèle périodique"}},
        {"Régime établi", "Facteur dynamique K_v", "", {"—", "1.234", "2.500"}},
        {"Harmoniques", "Ordre 1", "", {"—", "12.5", "12.5"}},
        {"Référence", "Force statique", "N", {"1520.3", "1520.3", "1520.3"}},
    };
    ASSERT_EQ(c.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.rows[i].section, expected[i].section);
        EXPECT_EQ(c.rows[i].label, expected[i].label);
        EXPECT_EQ(c.rows[i].unit, expected[i].unit);
        EXPECT_EQ(c.rows[i].values, expected[i].values);
    }
    EXPECT_EQ(c.notes, (std::vector<std::string>{"lent : Trop court.", "Lu dans les fichiers."}));
    EXPECT_EQ(c.legends, (std::vector<std::string>{"référence", "inputSpeedRpm 1000 → 2000",
                                                   "inputSpeedRpm 1000 → 3000"}));
}

TEST(ComparisonTable, SaysIdenticalCasesAndQuotesCsvFields) {
    const std::vector<FigureSection> table = {
        {"Conditions", {}, {{"Rayon primitif, pignon", {"70.0000"}, "mm"}}}};
    const Comparison c =
        compareBases("calculs", {{"a", table}, {"a,2", table}},
                     {values({{"motorTorque", "150"}}), values({{"motorTorque", "150"}})});
    EXPECT_EQ(comparisonText(c),
              "Comparaison de 2 calculs\n"
              "  a : référence\n"
              "  a,2 : cas identiques\n"
              "\n"
              "Entrées qui diffèrent : aucune, cas identiques.\n"
              "\n"
              "Conditions                           a         a,2\n"
              "  Rayon primitif, pignon :     70.0000     70.0000 mm\n");
    EXPECT_EQ(comparisonCsv(c),
              "section,grandeur,unite,a,\"a,2\"\n"
              "Conditions,\"Rayon primitif, pignon\",mm,70.0000,70.0000\n");
}

TEST(SweepFigures, TakesTheHighestPeakAndSaysWhenThereIsNone) {
    SweepCurveFigures f;
    f.meshModel = "periodic";
    f.staticForceN = 1520.2539606798744;
    f.meanStiffness = 233340655.10862714;
    f.loadTorqueNm = 114.28571428571428;
    f.speeds = 3;
    f.pointsDone = 6;
    f.peaks = {{"up", 2000.0, 2.4194030075461437, 303.58333514258857},
               {"down", 5100.0, 3.1512, std::numeric_limits<double>::quiet_NaN()}};
    f.jumps = {{4351.2, 4750.4}};
    const auto table = sweepFigureTable(f);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].rows[0].values[0], "5100.0");
    EXPECT_EQ(table[0].rows[1].values[0], "3.151");
    EXPECT_EQ(table[0].rows[2].values[0], "—");
    EXPECT_EQ(table[0].rows[3].values[0], "descente");
    EXPECT_EQ(table[1].rows[0].values[0], "2");
    EXPECT_EQ(table[1].rows[1].values[0], "4351 à 4750");
    EXPECT_EQ(table[2].rows[2].values[0], "2.33341e+08");

    const auto none = sweepFigureTable(SweepCurveFigures{});
    for (const FigureRow& row : none[0].rows) EXPECT_EQ(row.values[0], "—");
    EXPECT_EQ(none[1].rows[1].values[0], "aucun");
}

}  // namespace
}  // namespace kinevar
