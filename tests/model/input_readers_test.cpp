// The table of which mesh model reads which input: an input marked as read by no model changes
// no model quantity, and every other input of the form changes one (or is read by the run
// itself), so that the form can grey the first ones and the command line refuse to vary them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "mesh/derived_model.h"
#include "model/case_fields.h"
#include "model/derive_parameters.h"
#include "model/derived_fields.h"

namespace kinevar {
namespace {

// Whether changing this input changes any quantity the derivation computes.
GearPairCase derived(GearPairCase c) {
    deriveParameters(c);
    return c;
}

bool changesTheModel(const InputField& field) {
    GearPairCase reference, changed;
    if (field.type == FieldType::Integer)
        changed.*(field.integer) += 3;
    else  // 30 % more, or 0.1 for an input that is 0 (the friction coefficients)
        changed.*(field.real) = changed.*(field.real) == 0.0 ? 0.1 : 1.3 * changed.*(field.real);
    deriveParameters(reference);
    deriveParameters(changed);
    for (const DerivedField& derived : derivedFields())
        if (std::memcmp(&(reference.*(derived.member)), &(changed.*(derived.member)),
                        sizeof(double)) != 0)
            return true;
    return false;
}

// Whether changing this input changes the tooth-geometry law's stiffness.
bool changesTheTeeth(const InputField& field) {
    GearPairCase reference, changed;
    reference.meshModel = changed.meshModel = MeshModelKind::Geometric;
    changed.*(field.real) = 0.9 * changed.*(field.real);
    const MeshStiffnessLevels before = meshStiffnessLevels(DerivedModel(derived(reference)).law());
    const MeshStiffnessLevels after = meshStiffnessLevels(DerivedModel(derived(changed)).law());
    return before.mean != after.mean;
}

TEST(InputReadersTest, AnInputIsMarkedUnreadExactlyWhenItChangesNoModelQuantity) {
    // Read by the run itself rather than through a derived quantity: the number of turns.
    const std::set<std::string> readByTheRun = {"turnCount"};
    for (const InputField& field : inputFields().first(kFormInputCount)) {
        const bool unread = field.readers == InputReaders::NoModel;
        if (readByTheRun.count(std::string(field.key))) {
            EXPECT_FALSE(unread) << field.key;
            continue;
        }
        // The materials of the gears are read by the tooth-geometry law itself.
        if (field.readers == InputReaders::GeometricModel) {
            EXPECT_TRUE(changesTheTeeth(field)) << field.key;
            continue;
        }
        EXPECT_EQ(changesTheModel(field), !unread) << field.key;
    }
}

TEST(InputReadersTest, WhichModelReadsWhat) {
    const struct {
        const char* key;
        bool classic, periodic, geometric;
        const char* why;  // in unreadInputText for the classic model; "" when read
    } rows[] = {
        {"pinionDampingCoef", true, true, true, ""},
        {"wheelDampingCoef", false, false, false, "n'est lue par aucun modèle"},
        {"singleContactRatio", false, true, false,
         "n'est lue que par le modèle d'engrènement périodique"},
        {"tensileContact", false, true, false, "pas par le modèle classique de ce cas"},
        {"maxMeshStiffness", true, true, false, ""},
        {"pinionYoung", false, false, true,
         "n'est lue que par le modèle d'engrènement géométrique"},
        {"tipReliefShape", false, false, true, "pas par le modèle classique de ce cas"},
        {"meshModel", true, true, true, ""},
    };
    for (const auto& row : rows) {
        const InputField& field = *findInputField(row.key);
        EXPECT_EQ(modelReads(field, MeshModelKind::Classic), row.classic) << row.key;
        EXPECT_EQ(modelReads(field, MeshModelKind::Periodic), row.periodic) << row.key;
        EXPECT_EQ(modelReads(field, MeshModelKind::Geometric), row.geometric) << row.key;
        const std::string why = unreadInputText(row.key, MeshModelKind::Classic);
        EXPECT_EQ(why.empty(), *row.why == '\0') << row.key;
        EXPECT_NE(why.find(row.why), std::string::npos) << why;
        if (!why.empty()) {
            EXPECT_NE(why.find(row.key), std::string::npos) << why;
        }
    }
    EXPECT_NE(unreadInputText("maxMeshStiffness", MeshModelKind::Geometric)
                  .find("n'est lue que par les modèles d'engrènement classique et périodique"),
              std::string::npos);
    // The mesh damping says what it is, where its label ("Coef. amortissement") does not.
    EXPECT_NE(findInputField("pinionDampingCoef")->help.find("amortissement de l'engrènement"),
              std::string_view::npos);
}

}  // namespace
}  // namespace kinevar
