#include "model/case_fields.h"

#include <array>

#include "text/number_format.h"

namespace kinevar {
namespace {

using C = GearPairCase;

constexpr InputField integerField(std::string_view key, std::string_view label,
                                  std::string_view group, std::string_view unit,
                                  std::int32_t C::*member,
                                  InputReaders readers = InputReaders::EveryModel,
                                  std::string_view help = {}) {
    return {key,     label,   group,   unit, FieldType::Integer, member, nullptr,
            nullptr, nullptr, readers, help};
}

constexpr InputField realField(std::string_view key, std::string_view label, std::string_view group,
                               std::string_view unit, double C::*member,
                               InputReaders readers = InputReaders::EveryModel,
                               std::string_view help = {}) {
    return {key,     label,   group,   unit, FieldType::Real, nullptr, member,
            nullptr, nullptr, readers, help};
}

constexpr InputField choiceField(std::string_view key, std::string_view label,
                                 std::string_view group, const ChoiceMember& member,
                                 InputReaders readers = InputReaders::EveryModel,
                                 std::string_view help = {}) {
    return {key,     label,   group,   "",  FieldType::Choice, nullptr, nullptr,
            &member, nullptr, readers, help};
}

constexpr ChoiceMember kMeshModelMember{
    +[](const C& c) { return std::int32_t(c.meshModel); },
    +[](C& c, std::int32_t index) { c.meshModel = MeshModelKind(index); }, kMeshModelKeys};

constexpr ChoiceMember kIsoMaterialMember{
    +[](const C& c) { return std::int32_t(c.isoMaterial); },
    +[](C& c, std::int32_t index) { c.isoMaterial = IsoMaterialGroup(index); }, kIsoMaterialKeys};

constexpr InputField booleanField(std::string_view key, std::string_view label,
                                  std::string_view group, bool C::*member,
                                  InputReaders readers = InputReaders::EveryModel) {
    return {key, label, group, "", FieldType::Boolean, nullptr, nullptr, nullptr, member, readers};
}

constexpr InputReaders kUnread = InputReaders::NoModel;
constexpr InputReaders kPeriodic = InputReaders::PeriodicModel;
constexpr InputReaders kIso = InputReaders::IsoRating;

constexpr std::string_view kMeshModel = "Modèle d'engrènement";
constexpr std::string_view kIsoRating = "Facteur dynamique ISO 6336-1";

std::string meshModelName(MeshModelKind model) {
    return std::string(meshModelLabel(model));
}

constexpr std::string_view kSimulation = "Simulation";
constexpr std::string_view kPinionDef = "Roue motrice, Définition";
constexpr std::string_view kPinionMat = "Roue motrice, Matériau";
constexpr std::string_view kWheelDef = "Roue menée, Définition";
constexpr std::string_view kWheelMat = "Roue menée, Matériau";
constexpr std::string_view kTransmission = "Transmission, Définition";
constexpr std::string_view kFriction = "Transmission, Coefficients de frottement";
constexpr std::string_view kShaft1Def = "Arbre 1 (moteur), Définition";
constexpr std::string_view kShaft1Mat = "Arbre 1 (moteur), Matériau";
constexpr std::string_view kShaft2Def = "Arbre 2 (charge), Définition";
constexpr std::string_view kShaft2Mat = "Arbre 2 (charge), Matériau";

constexpr std::array kFields{
    integerField("pointsPerTurn", "Nb points par tour", kSimulation, "pas par tour",
                 &C::pointsPerTurn),
    integerField("turnCount", "Nb de tours", kSimulation, "tours", &C::turnCount),
    integerField("pinionTeeth", "Nombre de dents", kPinionDef, "dents", &C::pinionTeeth),
    integerField("wheelTeeth", "Nombre de dents", kWheelDef, "dents", &C::wheelTeeth),
    realField("pinionDensity", "Densité [kg/m^3]", kPinionMat, "kg/m^3", &C::pinionDensity),
    realField("wheelDensity", "Densité [kg/m^3]", kWheelMat, "kg/m^3", &C::wheelDensity),
    realField("pinionPoisson", "Coef. Poisson", kPinionMat, "", &C::pinionPoisson, kUnread),
    realField("wheelPoisson", "Coef. Poisson", kWheelMat, "", &C::wheelPoisson, kUnread),
    realField("pinionAddendumCoef", "Coef. saillie", kPinionDef, "", &C::pinionAddendumCoef),
    realField("wheelAddendumCoef", "Coef. saillie", kWheelDef, "", &C::wheelAddendumCoef),
    realField("pinionWidthMm", "Largeur F [mm]", kPinionDef, "mm", &C::pinionWidthMm),
    realField("wheelWidthMm", "Largeur F [mm]", kWheelDef, "mm", &C::wheelWidthMm),
    // The mesh damping, under the driving gear's material as the form has always placed it.
    realField("pinionDampingCoef", "Coef. amortissement", kPinionMat, "", &C::pinionDampingCoef,
              InputReaders::EveryModel,
              "amortissement de l'engrènement ζ, et non du pignon seul : l'amortisseur "
              "d'engrènement vaut c = 2·ζ·√(k·meq), k la raideur d'engrènement et meq la masse "
              "équivalente de la paire"),
    realField("wheelDampingCoef", "Coef. amortissement", kWheelMat, "", &C::wheelDampingCoef,
              kUnread),
    realField("centerDistanceMm", "Entraxe [mm]", kTransmission, "mm", &C::centerDistanceMm),
    realField("moduleMm", "Module [mm]", kTransmission, "mm", &C::moduleMm),
    realField("pressureAngleDeg", "Anglr pres. [degré]", kTransmission, "degré",
              &C::pressureAngleDeg),
    realField("maxMeshStiffness", "Rigi. engrè. max [N/m]", kTransmission, "N/m",
              &C::maxMeshStiffness),
    realField("inputSpeedRpm", "Vitesse entrée [rpm]", kTransmission, "rpm", &C::inputSpeedRpm),
    realField("motorTorque", "Couple moteur [N·m]", kTransmission, "N·m", &C::motorTorque),
    realField("loadTorque", "Couple charge [N·m]", kTransmission, "N·m", &C::loadTorque),
    realField("pinionYoung", "Mod. Young [Pa]", kPinionMat, "Pa", &C::pinionYoung, kUnread),
    realField("wheelYoung", "Mod. Young  [Pa]", kWheelMat, "Pa", &C::wheelYoung, kUnread),
    realField("loadInertia", "Inertie charge [kg·m^2]", kTransmission, "kg·m^2", &C::loadInertia),
    realField("motorInertia", "Inertie moteur [kg·m^2]", kTransmission, "kg·m^2", &C::motorInertia),
    realField("friction1", "1", kFriction, "", &C::friction1),
    realField("friction2", "2", kFriction, "", &C::friction2),
    realField("friction3", "3", kFriction, "", &C::friction3),
    realField("shaft1L11Mm", "L11 [mm]", kShaft1Def, "mm", &C::shaft1L11Mm),
    realField("shaft1L12Mm", "L12 [mm]", kShaft1Def, "mm", &C::shaft1L12Mm),
    realField("shaft1L13Mm", "L13 [mm]", kShaft1Def, "mm", &C::shaft1L13Mm),
    realField("shaft2L21Mm", "L21 [mm]", kShaft2Def, "mm", &C::shaft2L21Mm),
    realField("shaft2L22Mm", "L22 [mm]", kShaft2Def, "mm", &C::shaft2L22Mm),
    realField("shaft2L23Mm", "L23 [mm]", kShaft2Def, "mm", &C::shaft2L23Mm),
    realField("shaft1Density", "Densité [kg/m^3]", kShaft1Mat, "kg/m^3", &C::shaft1Density,
              kUnread),
    realField("shaft2Density", "Densité [kg/m^3]", kShaft2Mat, "kg/m^3", &C::shaft2Density,
              kUnread),
    realField("shaft1Poisson", "Coef. Poisson", kShaft1Mat, "", &C::shaft1Poisson),
    realField("shaft2Poisson", "Coef. Poisson", kShaft2Mat, "", &C::shaft2Poisson),
    realField("shaft1DampingCoef", "Coef. amortissement", kShaft1Mat, "", &C::shaft1DampingCoef,
              kUnread),
    realField("shaft2DampingCoef", "Coef. amortissement", kShaft2Mat, "", &C::shaft2DampingCoef,
              kUnread),
    realField("shaft1Young", "Mod. Young [Pa]", kShaft1Mat, "Pa", &C::shaft1Young),
    realField("shaft2Young", "Mod. Young [Pa]", kShaft2Mat, "Pa", &C::shaft2Young),
    realField("shaft1DiameterMm", "dia. arbre 1 [mm]", kShaft1Def, "mm", &C::shaft1DiameterMm),
    realField("shaft2DiameterMm", "dia. arbre 2 [mm]", kShaft2Def, "mm", &C::shaft2DiameterMm),
    choiceField("meshModel", "Modèle : classic (classique) ou periodic (périodique)", kMeshModel,
                kMeshModelMember),
    realField("singleContactRatio", "Rapport des raideurs en contact simple et double ρ",
              kMeshModel, "", &C::singleContactRatio, kPeriodic),
    realField("transitionWidth", "Largeur des transitions r [pas]", kMeshModel, "pas",
              &C::transitionWidth, kPeriodic),
    booleanField("tensileContact", "Contact en traction permis", kMeshModel, &C::tensileContact,
                 kPeriodic),
    integerField("isoAccuracyClass", "Classe de tolérance ISO 1328-1", kIsoRating, "",
                 &C::isoAccuracyClass, kIso,
                 "classe de précision des flancs selon l'ISO 1328-1:2013, de 1 (la plus fine) à "
                 "11 ; elle fixe les écarts de pas et de profil admissibles"),
    choiceField("isoMaterial", "Groupe de matériau", kIsoRating, kIsoMaterialMember, kIso,
                "case-hardened (cémenté, trempé superficiellement ou nitruré), through-hardened "
                "(acier de construction ou traité) ou grey-iron (fonte grise) : fixe le rodage "
                "des écarts"),
    realField("isoSigmaHlim", "Contrainte limite σ_Hlim [N/mm²]", kIsoRating, "N/mm²",
              &C::isoSigmaHlim, kIso,
              "résistance à la pression superficielle des deux roues, qui fixe le rodage"),
    realField("isoApplicationFactor", "Facteur d'application K_A", kIsoRating, "",
              &C::isoApplicationFactor, kIso,
              "surcharge des à-coups extérieurs ; la charge de la méthode B est F_t·K_A"),
};

static_assert(kFields.size() == kFormInputCount + 8);

}  // namespace

std::span<const InputField> inputFields() {
    return kFields;
}

const InputField* findInputField(std::string_view key) {
    for (const InputField& field : kFields)
        if (field.key == key) return &field;
    return nullptr;
}

std::span<const std::string_view> choiceNames(const InputField& field) {
    if (field.type != FieldType::Choice) return {};
    return field.choice->keys;
}

std::int32_t choiceIndex(const GearPairCase& gc, const InputField& field) {
    return field.choice->get(gc);
}

void setChoiceIndex(GearPairCase& gc, const InputField& field, std::int32_t index) {
    field.choice->set(gc, index);
}

std::string inputValueText(const GearPairCase& gc, const InputField& field) {
    switch (field.type) {
        case FieldType::Integer:
            return std::to_string(gc.*(field.integer));
        case FieldType::Real:
            return shortestText(gc.*(field.real));
        case FieldType::Choice:
            return std::string(field.choice->keys[std::size_t(field.choice->get(gc))]);
        case FieldType::Boolean:
            return gc.*(field.flag) ? "true" : "false";
    }
    return {};
}

std::optional<std::int32_t> choiceNamed(const InputField& field, std::string_view name) {
    if (field.type != FieldType::Choice) return std::nullopt;
    const auto keys = field.choice->keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == name) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

bool modelReads(const InputField& field, MeshModelKind model) {
    switch (field.readers) {
        case InputReaders::EveryModel:
            return true;
        case InputReaders::PeriodicModel:
            return model == MeshModelKind::Periodic;
        case InputReaders::NoModel:
        case InputReaders::IsoRating:
            break;
    }
    return false;
}

std::string readersText(const InputField& field) {
    switch (field.readers) {
        case InputReaders::EveryModel:
            return "lue par les deux modèles d'engrènement";
        case InputReaders::PeriodicModel:
            return "lue par le modèle d'engrènement périodique seul";
        case InputReaders::IsoRating:
            return "lue par le calcul ISO 6336-1 seul (commandes iso et report, courbe ISO des "
                   "balayages) : elle ne change pas la simulation";
        case InputReaders::NoModel:
            break;
    }
    return "lue par aucun modèle : elle ne change aucun résultat";
}

std::string unreadInputText(std::string_view key, MeshModelKind model) {
    const InputField* field = findInputField(key);
    if (!field || modelReads(*field, model)) return {};
    const std::string name = describeField(std::string(key));
    if (field->readers == InputReaders::NoModel)
        return "l'entrée " + name + " n'est lue par aucun modèle : elle ne change aucun résultat";
    if (field->readers == InputReaders::IsoRating)
        return "l'entrée " + name +
               " n'est lue que par le calcul ISO 6336-1 (commandes iso et report, courbe ISO "
               "des balayages) : elle ne change pas la simulation";
    return "l'entrée " + name + " n'est lue que par le modèle d'engrènement périodique, pas par " +
           "le modèle " + meshModelName(model) +
           " de ce cas (meshModel = " + std::string(kMeshModelKeys[std::size_t(model)]) +
           ") : elle ne change aucun résultat";
}

std::string describeField(const std::string& key) {
    const InputField* field = findInputField(key);
    if (!field) return key;
    return "« " + std::string(field->label) + " » (" + std::string(field->group) + ", " + key + ")";
}

std::string fieldValueText(const GearPairCase& c, const std::string& key) {
    const InputField* field = findInputField(key);
    if (!field) return "?";
    return inputValueText(c, *field);
}

}  // namespace kinevar
