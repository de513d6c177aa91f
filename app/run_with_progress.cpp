#include "run_with_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <new>

#include "sim/simulation_run.h"
#include "text/version.h"

namespace kinevar {
namespace {

constexpr int kRefreshMs = 50;
constexpr int kProgressWidthChars = 50;  // wide enough for the bar to read at a glance

// Shared between the worker, which writes the progress, and the user interface, which reads it
// and asks for a stop.
struct RunSignals {
    std::atomic<int> percent{0};
    std::atomic<bool> cancelRequested{false};
};

void compute(const GearPairCase& gearCase, RunSignals& runSignals, RunOutcome& outcome) {
    CapturingSink sink;
    const auto progress = [&runSignals](int done, int total) {
        if (total > 0) runSignals.percent = int(100LL * done / total);
        return !runSignals.cancelRequested;
    };
    try {
        runSimulation(gearCase, sink, progress, &outcome.report);
    } catch (const std::bad_alloc&) {
        outcome.report.status = SolverStatus::StorageUnavailable;
    }
    outcome.histories = std::move(sink.captured);
}

}  // namespace

RunOutcome runWithProgress(QWidget* parent, const GearPairCase& derivedCase) {
    RunOutcome outcome;
    RunSignals runSignals;

    QProgressDialog progress(QStringLiteral("Calcul en cours…"), QStringLiteral("Annuler"), 0, 100,
                             parent);
    progress.setWindowTitle(QString::fromUtf8(kProductName));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(progress.fontMetrics().averageCharWidth() * kProgressWidthChars);
    QObject::connect(&progress, &QProgressDialog::canceled,
                     [&runSignals] { runSignals.cancelRequested = true; });

    std::unique_ptr<QThread> worker(
        QThread::create([&] { compute(derivedCase, runSignals, outcome); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout,
                     [&] { progress.setValue(runSignals.percent.load()); });

    progress.show();
    worker->start();
    refresh.start(kRefreshMs);
    loop.exec();
    worker->wait();

    outcome.cancelled = runSignals.cancelRequested.load();
    return outcome;
}

}  // namespace kinevar
