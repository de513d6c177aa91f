// Case files and settings as kinevar-cli and kinevar-plot read them: every key reaches its own
// field, and text the TOML parser would choke on is refused before it, with its line.
#include "caseio/case_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "caseio/case_file_reading.h"
#include "caseio/case_text_guard.h"
#include "model/case_fields.h"
#include "support/golden.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every input by its name in the record, independently of the field table: the key is the
// member's own name, spelt by the compiler.
#define KINEVAR_INPUT(member) \
    { #member, offsetof(GearPairCase, member) }
struct NamedMember {
    std::string_view key;
    std::size_t offset;
};
const NamedMember kInputsByName[] = {
    KINEVAR_INPUT(pointsPerTurn),      KINEVAR_INPUT(turnCount),
    KINEVAR_INPUT(pinionTeeth),        KINEVAR_INPUT(wheelTeeth),
    KINEVAR_INPUT(pinionDensity),      KINEVAR_INPUT(wheelDensity),
    KINEVAR_INPUT(pinionPoisson),      KINEVAR_INPUT(wheelPoisson),
    KINEVAR_INPUT(pinionAddendumCoef), KINEVAR_INPUT(wheelAddendumCoef),
    KINEVAR_INPUT(pinionWidthMm),      KINEVAR_INPUT(wheelWidthMm),
    KINEVAR_INPUT(pinionDampingCoef),  KINEVAR_INPUT(wheelDampingCoef),
    KINEVAR_INPUT(centerDistanceMm),   KINEVAR_INPUT(moduleMm),
    KINEVAR_INPUT(pressureAngleDeg),   KINEVAR_INPUT(maxMeshStiffness),
    KINEVAR_INPUT(inputSpeedRpm),      KINEVAR_INPUT(motorTorque),
    KINEVAR_INPUT(loadTorque),         KINEVAR_INPUT(pinionYoung),
    KINEVAR_INPUT(wheelYoung),         KINEVAR_INPUT(loadInertia),
    KINEVAR_INPUT(motorInertia),       KINEVAR_INPUT(friction1),
    KINEVAR_INPUT(friction2),          KINEVAR_INPUT(friction3),
    KINEVAR_INPUT(shaft1L11Mm),        KINEVAR_INPUT(shaft1L12Mm),
    KINEVAR_INPUT(shaft1L13Mm),        KINEVAR_INPUT(shaft2L21Mm),
    KINEVAR_INPUT(shaft2L22Mm),        KINEVAR_INPUT(shaft2L23Mm),
    KINEVAR_INPUT(shaft1Density),      KINEVAR_INPUT(shaft2Density),
    KINEVAR_INPUT(shaft1Poisson),      KINEVAR_INPUT(shaft2Poisson),
    KINEVAR_INPUT(shaft1DampingCoef),  KINEVAR_INPUT(shaft2DampingCoef),
    KINEVAR_INPUT(shaft1Young),        KINEVAR_INPUT(shaft2Young),
    KINEVAR_INPUT(shaft1DiameterMm),   KINEVAR_INPUT(shaft2DiameterMm),
    KINEVAR_INPUT(meshModel),          KINEVAR_INPUT(singleContactRatio),
    KINEVAR_INPUT(transitionWidth),    KINEVAR_INPUT(tensileContact),
    KINEVAR_INPUT(isoAccuracyClass),   KINEVAR_INPUT(isoMaterial),
    KINEVAR_INPUT(isoSigmaHlim),       KINEVAR_INPUT(isoApplicationFactor),
};
#undef KINEVAR_INPUT

// A choice's member is reached through functions: its place is the first byte that changes
// when the choice does.
std::size_t choiceOffset(const GearPairCase& gc, const InputField& field) {
    GearPairCase first = gc, last = gc;
    setChoiceIndex(first, field, 0);
    setChoiceIndex(last, field, std::int32_t(choiceNames(field).size() - 1));
    const auto* a = reinterpret_cast<const unsigned char*>(&first);
    const auto* b = reinterpret_cast<const unsigned char*>(&last);
    std::size_t offset = 0;
    while (offset < sizeof(GearPairCase) && a[offset] == b[offset]) ++offset;
    return offset;
}

std::size_t offsetOf(const GearPairCase& gc, const InputField& field) {
    if (field.type == FieldType::Choice) return choiceOffset(gc, field);
    const void* member =
        field.type == FieldType::Integer ? static_cast<const void*>(&(gc.*field.integer))
        : field.type == FieldType::Real  ? static_cast<const void*>(&(gc.*field.real))
                                         : static_cast<const void*>(&(gc.*field.flag));
    return std::size_t(static_cast<const char*>(member) - reinterpret_cast<const char*>(&gc));
}

// A value no other input has, and that no default is.
double distinctValue(std::size_t index) {
    return 1000.0 + double(index) + 0.25;
}

TEST(CaseInputTest, EveryKeyReachesItsOwnField) {
    ASSERT_EQ(inputFields().size(), std::size(kInputsByName));
    std::string text;
    for (std::size_t i = 0; i < inputFields().size(); ++i) {
        const InputField& field = inputFields()[i];
        // The choice (its last name) and the flag take a value that is not their default.
        const std::string value = field.type == FieldType::Integer ? std::to_string(1000 + i)
                                  : field.type == FieldType::Real  ? shortestText(distinctValue(i))
                                  : field.type == FieldType::Choice
                                      ? "\"" + std::string(choiceNames(field).back()) + "\""
                                      : "true";
        text += std::string(field.key) + " = " + value + "\n";
    }
    GearPairCase gc;
    applyCaseText(gc, text, "distinct.toml");

    std::set<std::size_t> offsets;
    for (std::size_t i = 0; i < inputFields().size(); ++i) {
        const InputField& field = inputFields()[i];
        // Through the table's member pointer: the value given to this key, and no other.
        if (field.type == FieldType::Integer)
            EXPECT_EQ(gc.*field.integer, 1000 + int(i)) << field.key;
        else if (field.type == FieldType::Real)
            EXPECT_EQ(gc.*field.real, distinctValue(i)) << field.key;
        else if (field.type == FieldType::Choice)
            EXPECT_EQ(choiceIndex(gc, field), std::int32_t(choiceNames(field).size() - 1))
                << field.key;
        else
            EXPECT_TRUE(gc.*field.flag) << field.key;
        // Through the record's layout: the member of the same name, each at its own place.
        const std::size_t offset = offsetOf(gc, field);
        EXPECT_TRUE(offsets.insert(offset).second) << field.key << " shares a field";
        const auto named = std::find_if(std::begin(kInputsByName), std::end(kInputsByName),
                                        [&](const NamedMember& m) { return m.key == field.key; });
        ASSERT_NE(named, std::end(kInputsByName)) << field.key;
        EXPECT_EQ(offset, named->offset) << field.key << " points at another member";
    }
}

TEST(CaseInputTest, SettingsReachTheSameFieldsAsTheFile) {
    GearPairCase fromFile, fromSettings;
    applyCaseText(fromFile, "shaft2Poisson = 0.27\npinionTeeth = 31\n", "case.toml");
    applySetting(fromSettings, "shaft2Poisson=0.27");
    applySetting(fromSettings, " pinionTeeth = 31 ");
    EXPECT_EQ(fromSettings.shaft2Poisson, 0.27);
    EXPECT_EQ(fromSettings.shaft1Poisson, GearPairCase{}.shaft1Poisson);
    EXPECT_EQ(caseFileText(fromFile), caseFileText(fromSettings));
}

std::string repeated(const std::string& part, std::size_t count, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? separator : "") + part;
    return text;
}

// Each text is refused with a message holding `expected`; none reaches the parser's limits.
TEST(CaseInputTest, RefusesWhatTheParserWouldChokeOnWithTheLine) {
    struct Row {
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {repeated("a", 50'000, ".") + " = 1\n", "(ligne 1 de c.toml) : clé de plus de 16 parties"},
        {"\n[" + repeated("a", 50'000, ".") + "]\n", "(ligne 2 de c.toml) : clé de plus de 16"},
        {"[[" + repeated("a", 17, ".") + "]]\n", "clé de plus de 16 parties"},
        {"x = {" + repeated("a", 17, ".") + " = 1}\n", "clé de plus de 16 parties"},
        {"x = " + std::string(100'000, '[') + "\n", "plus de 16 tableaux ou tables imbriqués"},
        {"x = " + repeated("{a = ", 17, "") + "1" + std::string(17, '}') + "\n",
         "plus de 16 tableaux ou tables imbriqués"},
        {"x = [\n[\n" + std::string(20, '[') + "\n", "(ligne 3 de c.toml) : plus de 16"},
        {"turnCount = 1\xC3\xA9\n", "(ligne 1 de c.toml) : caractère « é » hors d'un commentaire"},
        {"# é\nturnCount = 1\n\xC3\xA9 = 1\n", "(ligne 3 de c.toml) : caractère « é »"},
        {"# é\n\"é\" = 1\n", "(ligne 2 de c.toml) : caractère « é »"},
        {"x = [07:32:00\"é\"]\n", "caractère « é »"},
        {"s = '''\n''' é\n", "(ligne 2 de c.toml) : caractère « é »"},
        {"s = \"\"\"a\"\"\"\"\" é\n", "caractère « é »"},
        {"turnCount = 1\xE9\n", "l'octet 0xE9 (hors UTF-8)"},
        {std::string(kMaxCaseFileBytes + 1, '\n'), "plus de 1048576 octets"},
    };
    for (const Row& row : rows) {
        GearPairCase gc;
        try {
            applyCaseText(gc, row.text, "c.toml");
            ADD_FAILURE() << "accepted: " << row.expected;
        } catch (const CaseInputError& error) {
            EXPECT_THAT(error.what(), HasSubstr(row.expected));
        }
    }
}

// Text that is fine: dots and non-ASCII in strings and comments, nesting within the limits.
TEST(CaseInputTest, LetsTheParserSeeWhatItHandles) {
    const std::string texts[] = {
        "# Réglage d'essai : « été »\nturnCount = 3 # trois tours\n",
        "\"turnCount\" = 3\n",
        "moduleMm = 2.5\n" + std::string(kMaxCaseFileBytes - 16, ' ') + "\n",
    };
    for (const std::string& text : texts) {
        GearPairCase gc;
        EXPECT_NO_THROW(applyCaseText(gc, text, "c.toml")) << text.substr(0, 40);
    }
    // Past the guard, the parser and the key checks give their own refusals.
    const std::pair<std::string, std::string> refusals[] = {
        {"\"a.b.c\" = 'e' # é\n", "clé inconnue « a.b.c »"},
        {"[" + repeated("a", 16, ".") + "]\nx = 1\n", "clé inconnue « a »"},
        {"x = " + std::string(16, '[') + std::string(16, ']') + "\n", "clé inconnue « x »"},
    };
    for (const auto& [text, expected] : refusals) {
        GearPairCase gc;
        try {
            applyCaseText(gc, text, "c.toml");
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const CaseInputError& error) {
            EXPECT_THAT(error.what(), HasSubstr(expected));
        }
    }
}

std::string refusal(const std::string& text) {
    GearPairCase gc;
    try {
        applyCaseText(gc, text, "c.toml");
    } catch (const CaseInputError& error) {
        return error.what();
    }
    return "accepted";
}

// Messages are French, short whatever the input, and quote keys as written.
TEST(CaseInputTest, MessagesStayShortAndFrench) {
    EXPECT_THAT(refusal("\"turnCount\" = 1\n\"turnCount\" = 2\n"),
                HasSubstr("clé « turnCount » donnée deux fois (ligne 2, colonne 15 de c.toml)"));
    EXPECT_THAT(refusal("moduleMm = 4.0 4.0\n"),
                HasSubstr("fichier de cas illisible (ligne 1, colonne 16 de c.toml) : seul un "
                          "commentaire peut suivre sur la ligne, « 4 » trouvé."));
    EXPECT_THAT(refusal("moduleMm = \n"), HasSubstr("valeur attendue après « = »"));

    const auto started = std::chrono::steady_clock::now();
    const std::string longKey = refusal(std::string(1'000'000, 'a') + " = 1\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_THAT(longKey, HasSubstr("… (1000000 octets) » (ligne 1"));
    EXPECT_LT(longKey.size(), 300u);

    const std::string array = refusal("turnCount = [" + repeated("1", 300'000, ",") + "]\n");
    EXPECT_THAT(array, HasSubstr("« turnCount » = un tableau de 300000 éléments (ligne 1"));
    EXPECT_LT(array.size(), 300u);
    const std::string string = refusal("moduleMm = \"" + std::string(100'000, 'x') + "\"\n");
    EXPECT_LT(string.size(), 300u);

    GearPairCase gc;
    try {
        applySetting(gc, std::string(1'000'000, 'k') + "=1");
        ADD_FAILURE();
    } catch (const CaseInputError& error) {
        EXPECT_LT(std::string(error.what()).size(), 300u);
        EXPECT_THAT(error.what(), Not(HasSubstr("vouliez-vous dire")));
    }
}

TEST(CaseInputTest, ReadsNoMoreThanACaseFileCanBe) {
    const std::string folder = testing::scratchFolder("case-reading");
    struct Row {
        std::string path;
        std::string expected;
    };
    const std::string huge = folder + "/huge.toml", pipe = folder + "/pipe.toml";
    std::ofstream(huge) << std::string(kMaxCaseFileBytes + 1, '#');
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // no writer: opening it would wait for ever
    const Row rows[] = {
        {huge, "plus de 1048576 octets"},
        {"/dev/zero", "n'est pas un fichier ordinaire"},
        {pipe, "n'est pas un fichier ordinaire"},
        {folder, "est un dossier, pas un fichier de cas"},
        {folder + "/absent.toml", "impossible de lire le fichier de cas"},
    };
    for (const Row& row : rows) {
        GearPairCase gc;
        try {
            applyCaseFile(gc, row.path);
            ADD_FAILURE() << row.path;
        } catch (const CaseInputError& error) {
            EXPECT_THAT(error.what(), HasSubstr(row.expected)) << row.path;
            EXPECT_THAT(error.what(), HasSubstr(row.path));
        }
    }
}

}  // namespace
}  // namespace kinevar
