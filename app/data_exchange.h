// One pass of the form's data exchange between the edit fields and a case: loading shows the
// case's inputs in the fields, saving reads the fields' text into the case. A saving pass stops
// at the first text that does not parse and remembers the field and a French message for it.
#pragma once

#include <QString>
#include <functional>

#include "model/case_fields.h"
#include "model/gear_pair_case.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kinevar {

class DataExchange {
public:
    DataExchange(bool saveAndValidate, GearPairCase& gearCase)
        : saving_(saveAndValidate), case_(gearCase) {}

    bool saving() const { return saving_; }

    // Exchanges one input field with its edit, integers as integers and reals as reals.
    void text(QLineEdit& edit, const InputField& field);
    // A choice field with a list whose items are its choices in order.
    void choice(QComboBox& list, const InputField& field);
    // A boolean field with a check box.
    void flag(QCheckBox& box, const InputField& field);

    bool failed() const { return failedEdit_ != nullptr; }
    QLineEdit* failedEdit() const { return failedEdit_; }
    const QString& failureMessage() const { return failureMessage_; }

private:
    void fail(QLineEdit& edit, const InputField& field, const QString& reason);

    bool saving_;
    GearPairCase& case_;
    QLineEdit* failedEdit_ = nullptr;
    QString failureMessage_;
};

// One pass of `exchange` on a copy of `gearCase`, kept only when every field parsed. A field that
// does not parse is reported in a message box over `dialog` and gets the focus; false then.
bool exchangeWithCase(QWidget& dialog, bool saveAndValidate, GearPairCase& gearCase,
                      const std::function<void(DataExchange&)>& exchange);

// Gives `edit` the focus with its text selected, ready to be typed over.
void focusField(QLineEdit* edit);

}  // namespace kinevar
