// The main window: the input form (dialog template 102) over the dialog's one case. It shows the
// case, reads it back, and runs the simulation when "Calculer" is pressed.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "mesh/derived_model.h"
#include "model/gear_pair_case.h"
#include "model/input_changes.h"
#include "sim/run_histories.h"

class QKeySequence;
class QLineEdit;
class QPushButton;

namespace kinevar {

class DataExchange;
class SweepWindow;

class CGearPairDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGearPairDlg(QWidget* parent = nullptr);
    ~CGearPairDlg() override;

    GearPairCase& gearCase() { return case_; }
    const GearPairCase& gearCase() const { return case_; }
    // The window's "Pas rapide" setting: runs of the periodic model take the fast step.
    bool fastStep() const { return fastStep_; }
    // The sweep window, or nullptr before it was first opened.
    SweepWindow* sweepWindow() const { return sweepWindow_.get(); }

    // Loading (false) shows the case in the fields. Saving (true) reads every field into the
    // case; a text that does not parse leaves the case untouched, is reported with the field's
    // label and group, gets the focus with its text selected, and makes this return false.
    bool UpdateData(bool saveAndValidate = true);

signals:
    // After every completed run, whether its files were saved or not: `savedBase` is the base
    // name the files were written under, or empty.
    void resultsAvailable(const kinevar::DerivedModel& model,
                          std::shared_ptr<const kinevar::RunHistories> histories,
                          const QString& savedBase);
    // A point of a speed sweep run again with its histories (no files): `runName` names it.
    void pointResultsAvailable(const kinevar::DerivedModel& model,
                               std::shared_ptr<const kinevar::RunHistories> histories,
                               const QString& runName);

public slots:
    // A run: read the form, derive, validate, compute, save. Ignored while a run is going on.
    void OnCalculate();
    // Enter in an edit field: closes the form once every field parses.
    void accept() override;
    // Escape and "Annuler": closes the form, once the user agrees to lose the points of a sweep
    // that no file holds.
    void reject() override;
    // "Ouvrir un cas…" (Ctrl+O): fills the form from a case file, over the default values; a file
    // with an error is reported and leaves the form as it was.
    void OnOpenCase();
    // "Enregistrer le cas…" (Ctrl+S): reads the form and writes it as a case file, whole or not at
    // all.
    void OnSaveCase();
    // "Modèle d'engrènement…" (Ctrl+M, or the button under the mesh stiffness): the mesh model,
    // its inputs and the fast step.
    void OnMeshModel();
    // "Balayage en vitesse…" (Ctrl+B, or the button beside the banner): the speed sweep window,
    // on the form's case as typed.
    void OnSweep();
    // "Comparer…" (Ctrl+K): runs or sweeps side by side, saved or computed since the window opened.
    void OnCompare();

protected:
    virtual void DoDataExchange(DataExchange& dx);

private:
    static constexpr unsigned kAboutCommand = 0x10;  // with its low four bits free

    bool OnInitDialog();
    // A command of the context menu with its shortcut, named for the tests.
    void addCommand(const QString& text, const QString& name, const QKeySequence& shortcut,
                    std::function<void()> command);
    void OnSysCommand(unsigned id);
    // The "Comparer…" command, and the record of the runs saved since the window opened.
    void setUpComparison();
    void setUpReport();
    void OnReport();
    // The button names the mesh model in use.
    void showMeshModel();
    // Tells the sweep window, if open, that the case on the form changed.
    void caseChanged();
    // The form's case as typed, without a word when a field does not parse (nothing then).
    std::optional<GearPairCase> typedCase();
    // Asks before closing loses the points of the sweep window; true to close.
    bool confirmLosingSweep();
    // Lists the inputs the derivation changed, now shown on the form.
    void noteInputChanges(const std::vector<InputChange>& changes);
    bool acceptValidation(const DerivedModel& model);
    // Asks for a base name and writes the files; returns the base, or empty when nothing was
    // written.
    QString saveResults(const DerivedModel& model, const RunHistories& histories);

    GearPairCase case_;
    QWidget* form_ = nullptr;  // parent of every control, disabled while a run computes
    QPushButton* calculate_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* meshModel_ = nullptr;
    QPushButton* sweep_ = nullptr;
    std::unique_ptr<SweepWindow> sweepWindow_;  // a window of its own, closed with the form
    std::vector<QLineEdit*> edits_;             // in the order of the data exchange
    bool running_ = false;
    QString caseFile_;  // the case file last opened or saved, offered again when saving
    bool fastStep_ = false;
    QStringList savedRuns_;  // the bases of the runs saved since the window opened
};

}  // namespace kinevar
