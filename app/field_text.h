// The text of an edit field: how a value is shown, and how typed text is read back. Independent
// of the user's locale: "." is shown, "." and "," are both read as the decimal separator.
#pragma once

#include <QString>
#include <cstdint>

namespace kinevar {

enum class FieldTextError {
    None,
    Empty,
    Malformed,   // not a number of the field's kind (letters, a real in an integer field...)
    OutOfRange,  // a number, but beyond a 32-bit integer or a finite double
};

template <typename T>
struct ParsedField {
    T value{};
    FieldTextError error = FieldTextError::None;
    bool ok() const { return error == FieldTextError::None; }
};

// A plain decimal integer within the 32-bit range; blanks around it are ignored.
ParsedField<std::int32_t> parseIntegerText(const QString& text);

// A finite decimal real, with "." or "," as separator and an optional exponent; blanks around
// it are ignored. "nan", "inf" and hexadecimal notation are refused.
ParsedField<double> parseRealText(const QString& text);

// Why a text was refused, as a French phrase that ends the message naming the field: "« 3a »
// n'est pas un nombre entier."; empty for FieldTextError::None.
QString fieldTextReason(FieldTextError error, bool integer, const QString& text);

QString integerText(std::int32_t value);

// The shortest text that reads back as the same double.
QString realText(double value);

}  // namespace kinevar
