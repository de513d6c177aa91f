#include "field_text.h"

#include <QRegularExpression>
#include <charconv>
#include <system_error>

#include "text/number_format.h"

namespace kinevar {
namespace {

// from_chars takes no leading "+".
std::string withoutPlus(const QString& text) {
    const std::string latin = text.toStdString();
    return !latin.empty() && latin.front() == '+' ? latin.substr(1) : latin;
}

template <typename T>
ParsedField<T> convert(const std::string& digits) {
    ParsedField<T> parsed;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), parsed.value);
    if (ec == std::errc::result_out_of_range)
        parsed.error = FieldTextError::OutOfRange;
    else if (ec != std::errc() || end != digits.data() + digits.size())
        parsed.error = FieldTextError::Malformed;
    return parsed;
}

}  // namespace

ParsedField<std::int32_t> parseIntegerText(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {0, FieldTextError::Empty};
    if (!integer.match(trimmed).hasMatch()) return {0, FieldTextError::Malformed};
    return convert<std::int32_t>(withoutPlus(trimmed));
}

ParsedField<double> parseRealText(const QString& text) {
    static const QRegularExpression real(
        QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {0.0, FieldTextError::Empty};
    if (!real.match(trimmed).hasMatch()) return {0.0, FieldTextError::Malformed};
    return convert<double>(withoutPlus(trimmed.replace(QLatin1Char(','), QLatin1Char('.'))));
}

QString fieldTextReason(FieldTextError error, bool integer, const QString& text) {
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

QString integerText(std::int32_t value) {
    return QString::number(value);
}

QString realText(double value) {
    return QString::fromStdString(shortestText(value));
}

}  // namespace kinevar
