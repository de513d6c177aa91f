#include "dialog_units.h"

#include <QFontMetrics>

namespace kinevar {
namespace {

// x * numerator / denominator, rounded to the nearest integer (halves away from zero).
int scaleRounded(int x, int numerator, int denominator) {
    const long long product = static_cast<long long>(x) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// The average width the way the dialog units were defined on the original platform: the width
// of the 52 Latin letters, halved per letter pair and rounded.
int averageCharWidth(const QFontMetrics& metrics) {
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (alphabet / 26 + 1) / 2;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
    : baseX_(averageCharWidth(QFontMetrics(font))), baseY_(QFontMetrics(font).height()) {}

int DialogUnits::toPixelsX(int dluX) const {
    return scaleRounded(dluX, baseX_, 4);
}

int DialogUnits::toPixelsY(int dluY) const {
    return scaleRounded(dluY, baseY_, 8);
}

QRect DialogUnits::toPixels(const DluRect& r) const {
    const int left = toPixelsX(r.x);
    const int top = toPixelsY(r.y);
    return QRect(left, top, toPixelsX(r.x + r.width) - left, toPixelsY(r.y + r.height) - top);
}

}  // namespace kinevar
