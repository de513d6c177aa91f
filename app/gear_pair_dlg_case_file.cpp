// The case-file commands of the form: "Ouvrir un cas…" and "Enregistrer le cas…", in the TOML
// format of the command line.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "caseio/case_input.h"
#include "files/atomic_file.h"
#include "gear_pair_dlg.h"
#include "plot/recent_folder.h"
#include "sweep_window.h"

namespace kinevar {
namespace {

const QString kCaseFilter = QStringLiteral("Cas Kinevar (*.toml)");
const QString kCaseFilters = kCaseFilter + QStringLiteral(";;Tous (*.*)");

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void writeCaseFile(const std::string& path, const std::string& text) {
    writeWholeFile(path, [&text](std::ostream& out) { out << text; });
}

}  // namespace

void CGearPairDlg::OnOpenCase() {
    if (running_) return;
    QString filter = kCaseFilter;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Ouvrir un cas"), caseFile_.isEmpty() ? recentFolder() : caseFile_,
        kCaseFilters, &filter, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    // A case file gives the keys it names; the others take their default values, as on the
    // command line.
    GearPairCase opened;
    try {
        applyCaseFile(opened, nativePath(path));
    } catch (const CaseInputError& error) {
        // The sentence is written to follow the command line's name: here it opens the message.
        QString message = QString::fromStdString(error.what());
        if (!message.isEmpty()) message[0] = message[0].toUpper();
        QMessageBox::critical(
            this, windowTitle(),
            message +
                QStringLiteral("\n\nLe cas n'a pas été ouvert ; le formulaire est inchangé."));
        return;
    }
    case_ = opened;
    caseFile_ = path;
    UpdateData(false);
    if (sweepWindow()) sweepWindow()->takeCaseFile(path);
    caseChanged();
}

void CGearPairDlg::OnSaveCase() {
    if (running_ || !UpdateData(true)) return;
    QString filter = kCaseFilter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer le cas"),
        caseFile_.isEmpty() ? QDir(recentFolder()).filePath(QStringLiteral("cas.toml")) : caseFile_,
        kCaseFilters, &filter, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    if (filter == kCaseFilter && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".toml");
    try {
        writeCaseFile(nativePath(path), caseFileText(case_));
    } catch (const FileWriteError& error) {
        QMessageBox::critical(this, windowTitle(),
                              QString::fromStdString(error.what()) +
                                  QStringLiteral(". Aucun fichier n'a été remplacé."));
        return;
    }
    caseFile_ = path;
}

}  // namespace kinevar
