// The layout of the input form (dialog template 102): group boxes, edit fields with their labels,
// buttons, pictures and the tab order, all in dialog units.
#pragma once

#include <span>
#include <string_view>

#include "dialog_units.h"

namespace kinevar {

inline constexpr int kCancelControl = 2;        // "Annuler", the standard Cancel command
inline constexpr int kCalculateControl = 1003;  // "Calculer"
// Opens the mesh model dialog. Added to the original layout in the free space under the mesh
// stiffness, where it moves no other control.
inline constexpr int kMeshModelControl = 1120;
// Opens the speed sweep window. Added in the free space between the banner and the simulation
// group, on the row of "Annuler", where it moves no other control.
inline constexpr int kSweepControl = 1121;

inline constexpr DluRect kFormRect{0, 0, 638, 494};

struct FormGroup {
    std::string_view caption;
    DluRect rect;
};

// One edit field and its label; `key` names the input field of GearPairCase it shows.
struct FormField {
    int controlId;
    std::string_view key;
    DluRect rect;
    DluRect labelRect;
};

struct FormButton {
    int controlId;
    std::string_view caption;
    DluRect rect;
};

struct FormPicture {
    int bitmapId;
    std::string_view resource;  // Qt resource path of the SVG
    DluRect rect;
    bool sunken;  // drawn in a sunken frame
};

struct FormStaticText {
    std::string_view text;
    DluRect rect;
};

// Outer groups come before the groups they contain.
std::span<const FormGroup> formGroups();

// The edit fields in the order of the data exchange.
std::span<const FormField> formFields();

std::span<const FormButton> formButtons();
std::span<const FormPicture> formPictures();
std::span<const FormStaticText> formStaticTexts();

// Control ids of the buttons and edit fields in tab order.
std::span<const int> formTabOrder();

}  // namespace kinevar
