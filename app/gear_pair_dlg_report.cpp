// "Rapport de calcul…": the calculation report of the form's case as a PDF, composed in-process
// as kinevar-cli report composes it, with the last run saved since the window opened when there
// is one.
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "files/atomic_file.h"
#include "gear_pair_dlg.h"
#include "plot/calculation_report.h"
#include "plot/recent_folder.h"

namespace kinevar {

void CGearPairDlg::setUpReport() {
    addCommand(QStringLiteral("&Rapport de calcul…"), QStringLiteral("reportAction"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [this] { OnReport(); });
}

void CGearPairDlg::OnReport() {
    if (running_ || !UpdateData(true)) return;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Rapport de calcul"),
        QDir(recentFolder()).filePath(QStringLiteral("cas_rapport.pdf")),
        QStringLiteral("Rapport PDF (*_rapport.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    // The name chosen is the report's own; its base is what comes before "_rapport.pdf".
    if (path.endsWith(QLatin1String(".pdf"))) path.chop(4);
    if (path.endsWith(QLatin1String("_rapport"))) path.chop(8);
    ReportRequest request;
    request.entered = case_;
    request.caseName =
        caseFile_.isEmpty() ? std::string() : QFileInfo(caseFile_).fileName().toStdString();
    if (!savedRuns_.isEmpty()) request.runBase = savedRuns_.back().toStdString();
    request.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        writeCalculationReport(request, reportPath(path.toStdString()));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& failure) {
        QApplication::restoreOverrideCursor();
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(failure.what()));
    }
}

}  // namespace kinevar
