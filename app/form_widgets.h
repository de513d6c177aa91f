// Builds the controls of the input form from its template, in tab order.
#pragma once

#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace kinevar {

class DialogUnits;
struct InputField;

// The tooltip of an input's field and label: its key, what it is where its label does not say
// it, and which mesh models read it when not both.
QString fieldToolTip(const InputField& input);

struct FormWidgets {
    QPushButton* calculate = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* meshModel = nullptr;
    QPushButton* sweep = nullptr;
    std::vector<QLineEdit*> edits;  // in the order of formFields(), i.e. of the data exchange
};

// Creates every group box, picture, label, button and edit field as a child of `form`, placed
// by converting the template's dialog units. Each edit is named after its input field's key; the
// fields of inputs that no model reads are greyed.
FormWidgets buildFormWidgets(QWidget& form, const DialogUnits& units);

}  // namespace kinevar
