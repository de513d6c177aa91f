#include "data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

#include "field_text.h"

namespace kinevar {

void DataExchange::text(QLineEdit& edit, const InputField& field) {
    if (failed()) return;
    const bool integer = field.type == FieldType::Integer;
    if (!saving_) {
        edit.setText(integer ? integerText(case_.*(field.integer)) : realText(case_.*(field.real)));
        return;
    }
    if (integer) {
        const auto parsed = parseIntegerText(edit.text());
        if (!parsed.ok())
            return fail(edit, field, fieldTextReason(parsed.error, integer, edit.text()));
        case_.*(field.integer) = parsed.value;
    } else {
        const auto parsed = parseRealText(edit.text());
        if (!parsed.ok())
            return fail(edit, field, fieldTextReason(parsed.error, integer, edit.text()));
        case_.*(field.real) = parsed.value;
    }
}

void DataExchange::choice(QComboBox& list, const InputField& field) {
    if (failed()) return;
    if (!saving_)
        list.setCurrentIndex(int(choiceIndex(case_, field)));
    else
        setChoiceIndex(case_, field, list.currentIndex());
}

void DataExchange::flag(QCheckBox& box, const InputField& field) {
    if (failed()) return;
    if (!saving_)
        box.setChecked(case_.*(field.flag));
    else
        case_.*(field.flag) = box.isChecked();
}

void DataExchange::fail(QLineEdit& edit, const InputField& field, const QString& reason) {
    failedEdit_ = &edit;
    failureMessage_ =
        QStringLiteral("« %1 » (%2) : %3")
            .arg(QString::fromUtf8(field.label.data(), qsizetype(field.label.size())),
                 QString::fromUtf8(field.group.data(), qsizetype(field.group.size())), reason);
}

bool exchangeWithCase(QWidget& dialog, bool saveAndValidate, GearPairCase& gearCase,
                      const std::function<void(DataExchange&)>& exchange) {
    // A saving pass works on a copy, so a field that does not parse leaves no half-read case.
    GearPairCase exchanged = gearCase;
    DataExchange dx(saveAndValidate, exchanged);
    exchange(dx);
    if (dx.failed()) {
        QMessageBox::warning(&dialog, dialog.windowTitle(), dx.failureMessage());
        focusField(dx.failedEdit());
        return false;
    }
    if (saveAndValidate) gearCase = exchanged;
    return true;
}

void focusField(QLineEdit* edit) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

}  // namespace kinevar
