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

QString integerText(std::int32_t value) {
    return QString::number(value);
}

QString realText(double value) {
    return QString::fromStdString(shortestText(value));
}

}  // namespace kinevar
