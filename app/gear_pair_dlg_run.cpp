// The run behind "Calculer": read the form, derive (saying which inputs that changed), validate,
// compute on a worker thread, then ask for a base name and write the result files and the case.
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "caseio/run_case_file.h"
#include "check/case_validation.h"
#include "data_exchange.h"
#include "files/atomic_file.h"
#include "gear_pair_dlg.h"
#include "mesh/derived_model.h"
#include "plot/recent_folder.h"
#include "report/result_files.h"
#include "run_with_progress.h"

namespace kinevar {
namespace {

const QString kSolutionFilter = QStringLiteral("Fichier de solution (*.txt)");

QString joinedMessages(const std::vector<CaseProblem>& problems, Severity severity) {
    QStringList messages;
    for (const CaseProblem& problem : problems)
        if (problem.severity == severity) messages << QString::fromStdString(problem.message);
    return messages.join(QStringLiteral("\n\n"));
}

// Sets a flag for as long as it lives, so that runs never overlap and the form cannot close
// under a run.
class RunningScope {
public:
    explicit RunningScope(bool& running) : running_(running) { running_ = true; }
    ~RunningScope() { running_ = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& running_;
};

}  // namespace

void CGearPairDlg::OnCalculate() {
    if (running_) return;
    const RunningScope scope(running_);
    // A field that does not parse stops the run: going on with a partly read case would compute
    // something the user never typed.
    if (!UpdateData(true)) return;
    // The form shows the normalised inputs before anything is checked, so that a refused run
    // still shows what was derived from what the user typed.
    const Derivation derivation = derive(case_);
    case_ = derivation.model.gearCase();
    UpdateData(false);
    noteInputChanges(derivation.changes);
    if (!acceptValidation(derivation.model)) return;

    // The worker computes on its own model; the form may be shown and repainted meanwhile. The
    // fast step is the phase-based laws' alone: the classic model's files are exact by contract.
    const DerivedModel& model = derivation.model;
    const StepMethod method =
        fastStep_ && isPhaseBased(model.meshModel()) ? StepMethod::Fast : StepMethod::Dense;
    form_->setEnabled(false);
    WindowRun run = runWithProgress(this, model, method);
    form_->setEnabled(true);
    if (run.cancelled) return;
    if (!run.outcome.histories) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(run.outcome.failure));
        return;
    }

    if (!run.outcome.warning.empty())
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(run.outcome.warning));
    RunHistories& histories = *run.outcome.histories;
    const QString savedBase = saveResults(model, histories);
    emit resultsAvailable(model, std::make_shared<const RunHistories>(std::move(histories)),
                          savedBase);
}

void CGearPairDlg::noteInputChanges(const std::vector<InputChange>& changes) {
    if (changes.empty()) return;
    QStringList lines;
    for (const InputChange& change : changes)
        lines << QStringLiteral("• ") + QString::fromStdString(change.message);
    QMessageBox::information(
        this, windowTitle(),
        QStringLiteral("Le calcul a modifié %1 du formulaire :\n\n%2")
            .arg(changes.size() == 1 ? QStringLiteral("une entrée")
                                     : QStringLiteral("%1 entrées").arg(changes.size()),
                 lines.join(QLatin1Char('\n'))));
}

bool CGearPairDlg::acceptValidation(const DerivedModel& model) {
    const auto problems = validateCase(model, machineLimits());
    if (hasErrors(problems)) {
        QMessageBox::critical(this, windowTitle(), joinedMessages(problems, Severity::Error));
        for (const CaseProblem& problem : problems) {
            if (problem.severity != Severity::Error) continue;
            if (auto* edit = findChild<QLineEdit*>(QString::fromStdString(problem.field)))
                focusField(edit);
            break;
        }
        return false;
    }
    if (!problems.empty())
        QMessageBox::warning(this, windowTitle(), joinedMessages(problems, Severity::Warning));
    return true;
}

QString CGearPairDlg::saveResults(const DerivedModel& model, const RunHistories& histories) {
    // The chosen name is only the base of the four file names, so it is never overwritten itself.
    QString filter = kSolutionFilter;
    const QString base = QFileDialog::getSaveFileName(
        this, QStringLiteral("Sauvegarder solution"), recentFolder(),
        kSolutionFilter + QStringLiteral(";;Tous (*.*)"), &filter,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (base.isEmpty()) return {};
    rememberFolderOf(base);
    try {
        // The case is finished first and published with the four result files, as the command
        // line does: a run that can be plotted or run again from its folder.
        const std::string basePath = QFile::encodeName(base).toStdString();
        const std::unique_ptr<AtomicFile> caseFile =
            finishedRunCaseFile(model.gearCase(), basePath);
        AtomicFile* const alongside[] = {caseFile.get()};
        saveResultFiles(model, histories, basePath, alongside);
    } catch (const FileWriteError& error) {
        QMessageBox::critical(this, windowTitle(),
                              QString::fromStdString(error.what()) + QStringLiteral(". ") +
                                  QString::fromStdString(error.diskState()));
        return {};
    }
    return base;
}

}  // namespace kinevar
