#include "model/input_changes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/case_fields.h"
#include "model/derive_parameters.h"

namespace kinevar {
namespace {

std::vector<std::string> changesOf(const std::vector<std::pair<const char*, double>>& settings) {
    GearPairCase entered;
    for (const auto& [key, value] : settings) {
        const InputField* field = findInputField(key);
        if (field->type == FieldType::Integer)
            entered.*(field->integer) = static_cast<std::int32_t>(value);
        else
            entered.*(field->real) = value;
    }
    GearPairCase normalised = entered;
    deriveParameters(normalised);
    std::vector<std::string> messages;
    for (const InputChange& change : inputChanges(entered, normalised))
        messages.push_back(change.message);
    return messages;
}

TEST(InputChangesTest, SaysWhichInputWentFromWhatToWhatAndWhy) {
    struct Row {
        std::vector<std::pair<const char*, double>> settings;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {{}, {}},
        {{{"centerDistanceMm", 140}},
         {"« Entraxe [mm] » (Transmission, Définition, centerDistanceMm) : 140 → 150 (entraxe "
          "minimal)"}},
        {{{"centerDistanceMm", 170}},
         {"« Entraxe [mm] » (Transmission, Définition, centerDistanceMm) : 170 → 158 (entraxe "
          "maximal, cercles de tête tangents)"}},
        // Fields in the order of the table; the centre distance follows the raised tooth count.
        {{{"inputSpeedRpm", -2000}, {"pinionTeeth", 10}},
         {"« Nombre de dents » (Roue motrice, Définition, pinionTeeth) : 10 → 18 (18 dents au "
          "minimum)",
          "« Entraxe [mm] » (Transmission, Définition, centerDistanceMm) : 151 → 124 (entraxe "
          "maximal, cercles de tête tangents)",
          "« Vitesse entrée [rpm] » (Transmission, Définition, inputSpeedRpm) : -2000 → 2000 "
          "(valeur absolue)"}},
        {{{"wheelWidthMm", -1}, {"shaft2L23Mm", -3}},
         {"« Largeur F [mm] » (Roue menée, Définition, wheelWidthMm) : -1 → 8 (largeur négative "
          "remplacée par nombre de dents × module / 20)",
          "« L23 [mm] » (Arbre 2 (charge), Définition, shaft2L23Mm) : -3 → 4 (longueur négative "
          "remplacée par la moitié de la largeur de la roue)"}},
        // Negative zero and NaN are left as they are: no change to report.
        {{{"loadInertia", -0.0}, {"friction1", std::nan("")}}, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(changesOf(row.settings), row.expected);
}

}  // namespace
}  // namespace kinevar
