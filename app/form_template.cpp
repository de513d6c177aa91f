#include "form_template.h"

#include <array>

namespace kinevar {
namespace {

// Where the labels of each group start; a label runs from there to just before its field.
constexpr int kSimulationLabels = 372;
constexpr int kTransmissionLabels = 150;
constexpr int kFrictionLabels = 364;
constexpr int kShaft1Labels = 118;
constexpr int kShaft2Labels = 279;
constexpr int kDrivingGearLabels = 464;
constexpr int kDrivenGearLabels = 466;

constexpr int kFieldWidth = 56;
constexpr int kFrictionFieldWidth = 45;
constexpr int kFieldHeight = 15;
constexpr int kLabelGap = 2;

constexpr FormField field(int controlId, std::string_view key, int x, int y, int labelLeft,
                          int width = kFieldWidth) {
    return {controlId,
            key,
            {x, y, width, kFieldHeight},
            {labelLeft, y, x - kLabelGap - labelLeft, kFieldHeight}};
}

constexpr std::array kGroups{
    FormGroup{"Simulation", {366, 16, 152, 66}},
    FormGroup{"Transmission", {14, 85, 613, 400}},
    FormGroup{"Définition", {30, 99, 405, 166}},
    FormGroup{"Arbres ", {28, 268, 408, 210}},
    FormGroup{"Arbre 1 (moteur)", {108, 276, 154, 197}},
    FormGroup{"Définition", {113, 287, 143, 89}},
    FormGroup{"Matériau", {113, 378, 143, 87}},
    FormGroup{"Arbre 2 (charge)", {268, 276, 154, 197}},
    FormGroup{"Définition", {274, 287, 143, 89}},
    FormGroup{"Matériau", {274, 380, 143, 87}},
    FormGroup{"Roue motrice", {452, 99, 157, 181}},
    FormGroup{"Définition", {458, 114, 143, 73}},
    FormGroup{"Matériau", {458, 190, 143, 87}},
    FormGroup{"Roue menée", {454, 297, 157, 181}},
    FormGroup{"Définition", {460, 313, 143, 73}},
    FormGroup{"Matériau", {460, 386, 143, 85}},
};

constexpr std::array kFields{
    field(1001, "pinionTeeth", 536, 131, kDrivingGearLabels),
    field(1004, "pinionWidthMm", 536, 149, kDrivingGearLabels),
    field(1005, "pinionDensity", 536, 197, kDrivingGearLabels),
    field(1006, "pinionPoisson", 536, 215, kDrivingGearLabels),
    field(1007, "pinionDampingCoef", 536, 252, kDrivingGearLabels),
    field(1008, "pinionAddendumCoef", 536, 167, kDrivingGearLabels),
    field(1010, "wheelTeeth", 538, 329, kDrivenGearLabels),
    field(1011, "wheelWidthMm", 538, 348, kDrivenGearLabels),
    field(1012, "wheelDensity", 538, 396, kDrivenGearLabels),
    field(1013, "wheelPoisson", 538, 415, kDrivenGearLabels),
    field(1014, "wheelDampingCoef", 538, 452, kDrivenGearLabels),
    field(1015, "wheelAddendumCoef", 538, 364, kDrivenGearLabels),
    field(1033, "inputSpeedRpm", 238, 171, kTransmissionLabels),
    field(1035, "motorTorque", 238, 188, kTransmissionLabels),
    field(1038, "loadTorque", 238, 224, kTransmissionLabels),
    field(1040, "wheelYoung", 538, 433, kDrivenGearLabels),
    field(1042, "pinionYoung", 536, 232, kDrivingGearLabels),
    field(1044, "loadInertia", 238, 241, kTransmissionLabels),
    field(1046, "centerDistanceMm", 238, 152, kTransmissionLabels),
    field(1048, "motorInertia", 238, 206, kTransmissionLabels),
    field(1054, "pressureAngleDeg", 238, 135, kTransmissionLabels),
    field(1052, "moduleMm", 238, 118, kTransmissionLabels),
    // The only label above its field: it heads the stiffness picture and the field together.
    FormField{1056, "maxMeshStiffness", {364, 209, kFieldWidth, kFieldHeight}, {320, 199, 110, 9}},
    field(1062, "friction3", 372, 171, kFrictionLabels, kFrictionFieldWidth),
    field(1063, "friction2", 372, 152, kFrictionLabels, kFrictionFieldWidth),
    field(1064, "friction1", 372, 135, kFrictionLabels, kFrictionFieldWidth),
    field(1073, "shaft1L11Mm", 192, 303, kShaft1Labels),
    field(1075, "shaft1L12Mm", 192, 322, kShaft1Labels),
    field(1077, "shaft1Density", 192, 391, kShaft1Labels),
    field(1079, "shaft1Poisson", 192, 407, kShaft1Labels),
    field(1081, "shaft1DampingCoef", 192, 442, kShaft1Labels),
    field(1083, "shaft1L13Mm", 191, 338, kShaft1Labels),
    field(1085, "shaft1Young", 192, 423, kShaft1Labels),
    field(1089, "shaft1DiameterMm", 192, 356, kShaft1Labels),
    field(1092, "shaft2L21Mm", 352, 305, kShaft2Labels),
    field(1094, "shaft2L22Mm", 352, 322, kShaft2Labels),
    field(1096, "shaft2Density", 352, 391, kShaft2Labels),
    field(1098, "shaft2Poisson", 352, 407, kShaft2Labels),
    field(1100, "shaft2DampingCoef", 352, 444, kShaft2Labels),
    field(1102, "shaft2L23Mm", 352, 340, kShaft2Labels),
    field(1104, "shaft2Young", 352, 425, kShaft2Labels),
    field(1108, "shaft2DiameterMm", 352, 358, kShaft2Labels),
    field(1111, "pointsPerTurn", 447, 39, kSimulationLabels),
    field(1113, "turnCount", 447, 59, kSimulationLabels),
};
static_assert(kFields.size() == 44);

constexpr std::array kButtons{
    FormButton{kCalculateControl, "Calculer", {529, 19, 98, 34}},
    FormButton{kCancelControl, "Annuler", {529, 64, 98, 16}},
    // Its caption names the model in use (see CGearPairDlg::showMeshModel).
    FormButton{kMeshModelControl, "Modèle d'engrènement…", {320, 241, 100, 15}},
    FormButton{kSweepControl, "Balayage en vitesse…", {262, 64, 98, 16}},
};

constexpr std::array kPictures{
    FormPicture{129, ":/pictures/banner.svg", {24, 7, 163, 62}, true},
    FormPicture{130, ":/pictures/mesh_stiffness.svg", {320, 209, 38, 25}, false},
    FormPicture{131, ":/pictures/line_of_action.svg", {320, 135, 32, 34}, false},
    FormPicture{132, ":/pictures/shafts.svg", {37, 303, 64, 71}, false},
    FormPicture{133, ":/pictures/gear_model.svg", {54, 134, 57, 94}, false},
};

constexpr std::array kStaticTexts{
    FormStaticText{"Coefficients de frottement", {320, 115, 110, 14}},
};

constexpr std::array kTabOrder{
    kCancelControl, 1001, kCalculateControl,
    1004,           1005, 1006,
    1007,           1008, 1010,
    1011,           1012, 1013,
    1014,           1015, 1033,
    1035,           1038, 1040,
    1042,           1046, 1052,
    1054,           1056, kMeshModelControl,
    1062,           1063, 1064,
    1073,           1075, 1077,
    1079,           1081, 1083,
    1085,           1044, 1048,
    1089,           1092, 1094,
    1096,           1098, 1100,
    1102,           1104, 1108,
    1111,           1113, kSweepControl,
};
static_assert(kTabOrder.size() == kFields.size() + kButtons.size());

}  // namespace

std::span<const FormGroup> formGroups() {
    return kGroups;
}
std::span<const FormField> formFields() {
    return kFields;
}
std::span<const FormButton> formButtons() {
    return kButtons;
}
std::span<const FormPicture> formPictures() {
    return kPictures;
}
std::span<const FormStaticText> formStaticTexts() {
    return kStaticTexts;
}
std::span<const int> formTabOrder() {
    return kTabOrder;
}

}  // namespace kinevar
