// The speed sweep of the form's case in a window of its own: the settings (taken from a case
// file's [sweep] table when the form opened one), "Lancer" and "Annuler", a progress bar, a note
// on the case that follows the form, and three tabs: the K_v chart filling in as points finish
// (hover a point for its figures, double-click it to run that speed again with its histories),
// the table of the points (the CSV file's rows, in words and rounded, sortable), and the Campbell
// diagram of the case. The sweep runs on worker threads; the window collects their points when it
// polls and never waits on them, except when it closes during a sweep (it cancels, then waits for
// the workers).
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "model/gear_pair_case.h"
#include "sim/run_histories.h"
#include "sweep/sweep_plan.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QSortFilterProxyModel;
class QTableView;

namespace kinevar {

class CsvTableModel;
class KvChartView;
class SweepInputs;
struct SweepInputRefusal;
class SweepRunner;
struct PreparedSweepPlan;

// Pinion turns of a point run again from its settled state.
inline constexpr int kReplayTurns = 3;

class SweepWindow : public QWidget {
    Q_OBJECT

public:
    // Reads the form's case as typed: nothing when a field does not parse, after the form has
    // said which.
    using CaseReader = std::function<std::optional<GearPairCase>()>;

    // `readCase` reads the form and reports a field that does not parse; `peekCase` reads it
    // without a word, to follow the form as it is typed.
    SweepWindow(CaseReader readCase, CaseReader peekCase, QWidget* parent = nullptr);
    // Cancels a sweep still running and waits for its workers.
    ~SweepWindow() override;

    // Shows the window. Until a sweep has run in it, it takes the form's case as it is now and
    // shows its crossings and Campbell diagram; false, with the window left as it was, when a
    // field of the form does not parse.
    bool openOnForm();

    // The form's case changed (typed, opened or given another mesh model): the note on the case
    // follows it, and so does the preview until a sweep has run.
    void formChanged();
    // A case file was opened in the form: its [sweep] table, if any, sets the settings shown
    // (what cannot be taken is said in a message).
    void takeCaseFile(const QString& path);

    bool running() const { return runner_ != nullptr; }
    // Points computed and not yet written to a file, or a sweep under way: closing the program
    // would lose them.
    bool holdsUnsavedResults() const { return running() || (done_ > 0 && !saved_); }
    SweepInputs* inputs() const { return inputs_; }
    KvChartView* chartView() const { return chart_; }
    QTabWidget* tabs() const { return tabs_; }
    // The plan shown (the last sweep, or the form's case before any), or nullptr.
    const SweepPlan* plan() const { return plan_.get(); }
    // The points finished so far.
    const SweepResult& result() const { return result_; }
    // The progress line, and the outcome once the sweep is over.
    QString progressLine() const;
    QString outcomeLine() const;
    // The figures of the point under the mouse, or the hint.
    QString hoverLine() const;
    // The note on the form's case (its mesh model, its balanced torque).
    QString caseNoteText() const;
    QTableView* tableView() const { return tableView_; }

    // Writes the table as "Enregistrer le tableau…" does; throws FileWriteError.
    void saveTable(const QString& path);

public slots:
    // "Lancer": reads the form and the settings, checks them, and starts the sweep.
    void run();
    // "Annuler": stops the sweep; the points finished are kept.
    void cancel();
    // Runs a point of the chart again for kReplayTurns turns with its histories, from the state
    // it settled in, on a worker thread behind a progress dialog; then pointReplayed.
    void replay(int marker);

signals:
    // The sweep is over, finished or cancelled.
    void sweepFinished();
    // A point run again: the model at its speed and time step, its histories, and a name for
    // the results window and its exported charts.
    void pointReplayed(const kinevar::DerivedModel& replayModel,
                       std::shared_ptr<const kinevar::RunHistories> histories,
                       const QString& runName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeChartTab();
    QWidget* makeTableTab();
    // Shows a prepared plan: its note, its Campbell diagram, and its points so far.
    void showPlan(const PreparedSweepPlan& prepared);
    // The form's case as last read, previewed under the current settings (no sweep yet).
    void preview();
    void poll();
    void showPoints();
    void finish();
    void setRunning(bool running);
    // Says why a setting was refused and puts the focus on its field.
    void refuse(const SweepInputRefusal& refusal);
    void showHover(int marker);
    void askExportChart(bool campbell);
    void askSaveTable();

    // The note on the form's case; after a sweep, also what the chart shows when it differs.
    void showCaseNote(const QString& formNote);

    CaseReader readCase_;
    CaseReader peekCase_;
    std::optional<GearPairCase> formCase_;  // as last read, for the preview
    bool swept_ = false;                    // a sweep has run (or runs): previews stop
    bool saved_ = false;                    // the points shown were written to a file
    QString sweptNote_;                     // the note of the case the chart shows
    GearPairCase sweptCase_;                // the form's case as it was swept

    std::shared_ptr<const SweepPlan> plan_;
    SweepResult result_;  // the points finished, at their index
    std::unique_ptr<SweepRunner> runner_;
    QTimer poll_;
    QElapsedTimer clock_;
    int done_ = 0, total_ = 0;

    SweepInputs* inputs_;
    QPushButton* run_;
    QPushButton* cancel_;
    QProgressBar* progress_;
    QLabel* progressLabel_;
    QLabel* outcome_;
    QLabel* caseNote_;
    QTabWidget* tabs_;
    KvChartView* chart_;
    QLabel* hover_;
    CsvTableModel* table_;
    QSortFilterProxyModel* sortedTable_;
    QTableView* tableView_;
    QPushButton* saveTable_;
    QWidget* campbellTab_;
};

}  // namespace kinevar
