#include "gear_pair_app.h"

#include <QLibraryInfo>
#include <QLocale>

#include "dialog_font.h"
#include "gear_pair_dlg.h"
#include "results_window_link.h"
#include "svg_pixmap.h"
#include "text/version.h"

namespace kinevar {

CGearPairApp::CGearPairApp(int& argc, char** argv) : application_(argc, argv) {
    QApplication::setApplicationName(QStringLiteral("Kinevar"));
    QApplication::setApplicationVersion(QString::fromUtf8(kFileVersion));
    // The program speaks French whatever the user's locale, and so do Qt's own dialogs (the save
    // dialog, the message-box buttons) where Qt's translations are installed.
    if (qtTranslator_.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator_);
}

bool CGearPairApp::InitInstance() {
    // Message boxes, the progress and the save dialog share the form's font. No settings are
    // stored, so no organisation or settings path is set.
    QApplication::setFont(dialogFont());
    QApplication::setWindowIcon(appIcon());
    CGearPairDlg dialog;
    // Modal without a parent, so that it blocks no other window: the results window beside it
    // stays live for zooming and exporting while the form waits for the next run.
    dialog.setWindowModality(Qt::WindowModal);
    const ResultsWindowLink results(dialog);
    dialog.exec();
    return false;
}

}  // namespace kinevar
