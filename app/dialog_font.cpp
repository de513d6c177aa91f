#include "dialog_font.h"

namespace kinevar {

QFont dialogFont() {
    // "MS Shell Dlg" is the About box's font; on Windows it resolves to the same face.
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"),
                              QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Liberation Sans"));
    return QFont(QStringLiteral("Microsoft Sans Serif"), 8);
}

}  // namespace kinevar
