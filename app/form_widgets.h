// Builds the controls of the input form from its template, in tab order.
#pragma once

#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace kinevar {

class DialogUnits;

struct FormWidgets {
    QPushButton* calculate = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* meshModel = nullptr;
    QPushButton* sweep = nullptr;
    std::vector<QLineEdit*> edits;  // in the order of formFields(), i.e. of the data exchange
};

// Creates every group box, picture, label, button and edit field as a child of `form`, placed
// by converting the template's dialog units. Each edit is named after its input field's key.
FormWidgets buildFormWidgets(QWidget& form, const DialogUnits& units);

}  // namespace kinevar
