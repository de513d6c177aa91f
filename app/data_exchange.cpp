#include "data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "field_text.h"

namespace kinevar {
namespace {

QString reasonFor(FieldTextError error, FieldType type, const QString& text) {
    const bool integer = type == FieldType::Integer;
    switch (error) {
        case FieldTextError::None:
            break;
        case FieldTextError::Empty:
            return integer ? QStringLiteral("le champ est vide ; un nombre entier est attendu.")
                           : QStringLiteral("le champ est vide ; un nombre est attendu.");
        case FieldTextError::Malformed:
            return integer ? QStringLiteral("« %1 » n'est pas un nombre entier.").arg(text)
                           : QStringLiteral(
                                 "« %1 » n'est pas un nombre (le séparateur décimal "
                                 "peut être « . » ou « , »).")
                                 .arg(text);
        case FieldTextError::OutOfRange:
            return integer ? QStringLiteral(
                                 "« %1 » dépasse la plage d'un entier 32 bits "
                                 "(de -2147483648 à 2147483647).")
                                 .arg(text)
                           : QStringLiteral(
                                 "« %1 » est hors de la plage des nombres réels "
                                 "en double précision.")
                                 .arg(text);
    }
    return {};
}

}  // namespace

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
            return fail(edit, field, reasonFor(parsed.error, field.type, edit.text()));
        case_.*(field.integer) = parsed.value;
    } else {
        const auto parsed = parseRealText(edit.text());
        if (!parsed.ok())
            return fail(edit, field, reasonFor(parsed.error, field.type, edit.text()));
        case_.*(field.real) = parsed.value;
    }
}

void DataExchange::choice(QComboBox& list, const InputField& field) {
    if (failed()) return;
    if (!saving_)
        list.setCurrentIndex(int(case_.*(field.choice)));
    else
        case_.*(field.choice) = static_cast<MeshModelKind>(list.currentIndex());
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

}  // namespace kinevar
