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

constexpr ChoiceMember kTipReliefShapeMember{
    +[](const C& c) { return c.tipReliefShape; },
    +[](C& c, std::int32_t index) { c.tipReliefShape = index; }, kTipReliefShapeKeys};

constexpr InputField booleanField(std::string_view key, std::string_view label,
                                  std::string_view group, bool C::*member,
                                  InputReaders readers = InputReaders::EveryModel) {
    return {key, label, group, "", FieldType::Boolean, nullptr, nullptr, nullptr, member, readers};
}

constexpr InputReaders kUnread = InputReaders::NoModel;
constexpr InputReaders kPeriodic = InputReaders::PeriodicModel;
constexpr InputReaders kIso = InputReaders::IsoRating;
constexpr InputReaders kGeometric = InputReaders::GeometricModel;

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
    realField("pinionPoisson", "Coef. Poisson", kPinionMat, "", &C::pinionPoisson, kGeometric),
    realField("wheelPoisson", "Coef. Poisson", kWheelMat, "", &C::wheelPoisson, kGeometric),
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
              &C::maxMeshStiffness, InputReaders::TypedStiffness),
    realField("inputSpeedRpm", "Vitesse entrée [rpm]", kTransmission, "rpm", &C::inputSpeedRpm),
    realField("motorTorque", "Couple moteur [N·m]", kTransmission, "N·m", &C::motorTorque),
    realField("loadTorque", "Couple charge [N·m]", kTransmission, "N·m", &C::loadTorque),
    realField("pinionYoung", "Mod. Young [Pa]", kPinionMat, "Pa", &C::pinionYoung, kGeometric),
    realField("wheelYoung", "Mod. Young  [Pa]", kWheelMat, "Pa", &C::wheelYoung, kGeometric),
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
    choiceField("meshModel",
                "Modèle : classic (classique), periodic (périodique) ou geometric (géométrique)",
                kMeshModel, kMeshModelMember),
    realField("singleContactRatio", "Rapport des raideurs en contact simple et double ρ",
              kMeshModel, "", &C::singleContactRatio, kPeriodic),
    realField("transitionWidth", "Largeur des transitions r [pas]", kMeshModel, "pas",
              &C::transitionWidth, kPeriodic),
    booleanField("tensileContact", "Contact en traction permis", kMeshModel, &C::tensileContact,
                 kPeriodic),
    realField("toolDedendumCoef", "Creux de l'outil h_a0* [module]", kMeshModel, "module",
              &C::toolDedendumCoef, kGeometric,
              "saillie de la crémaillère qui a taillé les dents, en modules : le creux des "
              "roues (1.25 pour le profil ISO 53 A)"),
    realField("toolTipRadiusCoef", "Rayon de tête de l'outil ρ* [module]", kMeshModel, "module",
              &C::toolTipRadiusCoef, kGeometric,
              "rayon de l'arrondi de tête de la crémaillère, en modules : il fixe le raccordement "
              "en pied de dent (0.38 pour le profil ISO 53 A)"),
    realField("pinionTipReliefUm", "Correction de tête, roue motrice C_a1 [µm]", kMeshModel, "µm",
              &C::pinionTipReliefUm, kGeometric,
              "matière ôtée en tête des dents de la roue motrice, au sommet ; elle ouvre un jeu là "
              "où une paire quitte le contact"),
    realField("wheelTipReliefUm", "Correction de tête, roue menée C_a2 [µm]", kMeshModel, "µm",
              &C::wheelTipReliefUm, kGeometric,
              "matière ôtée en tête des dents de la roue menée, au sommet ; elle ouvre un jeu là "
              "où une paire entre en contact"),
    realField("pinionTipReliefLength", "Longueur de correction, roue motrice λ1", kMeshModel, "",
              &C::pinionTipReliefLength, kGeometric,
              "longueur de la correction de tête de la roue motrice, en fraction de la correction "
              "longue (du point haut de contact simple à la tête) : 1 longue, 0.5 courte"),
    realField("wheelTipReliefLength", "Longueur de correction, roue menée λ2", kMeshModel, "",
              &C::wheelTipReliefLength, kGeometric,
              "longueur de la correction de tête de la roue menée, en fraction de la correction "
              "longue (du point haut de contact simple à la tête) : 1 longue, 0.5 courte"),
    choiceField("tipReliefShape", "Forme des corrections : linear ou parabolic", kMeshModel,
                kTipReliefShapeMember, kGeometric,
                "forme des corrections de tête des deux roues : linear (linéaire) ou "
                "parabolic (parabolique), la moins sensible à la charge"),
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

static_assert(kFields.size() == kFormInputCount + 15);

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
        case InputReaders::GeometricModel:
            return model == MeshModelKind::Geometric;
        case InputReaders::TypedStiffness:
            return model != MeshModelKind::Geometric;
        case InputReaders::NoModel:
        case InputReaders::IsoRating:
            break;
    }
    return false;
}

namespace {

// The models that read an input of some models only: "le modèle d'engrènement périodique"...
std::string readingModels(InputReaders readers) {
    switch (readers) {
        case InputReaders::PeriodicModel:
            return "le modèle d'engrènement périodique";
        case InputReaders::GeometricModel:
            return "le modèle d'engrènement géométrique";
        case InputReaders::TypedStiffness:
            return "les modèles d'engrènement classique et périodique";
        default:
            break;
    }
    return {};
}

}  // namespace

std::string readersText(const InputField& field) {
    switch (field.readers) {
        case InputReaders::EveryModel:
            return "lue par tous les modèles d'engrènement";
        case InputReaders::PeriodicModel:
        case InputReaders::GeometricModel:
            return "lue par " + readingModels(field.readers) + " seul";
        case InputReaders::TypedStiffness:
            return "lue par " + readingModels(field.readers) + " seuls";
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
    return "l'entrée " + name + " n'est lue que par " + readingModels(field->readers) +
           ", pas par le modèle " + meshModelName(model) +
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
