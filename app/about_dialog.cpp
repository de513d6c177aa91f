#include "about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "dialog_font.h"
#include "dialog_units.h"
#include "svg_pixmap.h"
#include "text/version.h"

namespace kinevar {
namespace {

void addText(QWidget* parent, const DialogUnits& units, const QString& text, const DluRect& rect) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(units.toPixels(rect));
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    QFont font = dialogFont();
    font.setFamily(QStringLiteral("MS Shell Dlg"));
    setFont(font);
    const DialogUnits units(font);
    setWindowTitle(QStringLiteral("À propos de ") + QString::fromUtf8(kProductName));
    setWindowIcon(appIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(appIcon().pixmap(32, 32));
    icon->setGeometry(QRect(units.toPixels({11, 17, 0, 0}).topLeft(), QSize(32, 32)));
    addText(
        this, units,
        QString::fromUtf8(kProductName) + QStringLiteral(" Version ") + QString::fromUtf8(kVersion),
        {40, 10, 119, 8});
    addText(this, units, QStringLiteral("Dynamique d'un engrenage droit"), {40, 25, 119, 8});

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(units.toPixels({178, 7, 50, 16}));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(units.toPixels({0, 0, 235, 55}).size());
}

}  // namespace kinevar
