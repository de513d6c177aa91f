#include "run_with_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "text/version.h"

namespace kinevar {
namespace {

constexpr int kRefreshMs = 50;
constexpr int kProgressWidthChars = 50;  // wide enough for the bar to read at a glance

// Shared between the worker, which writes the progress and says when it is done, and the user
// interface, which reads them and asks for a stop.
struct RunSignals {
    std::atomic<int> percent{0};
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> done{false};  // set last: the outcome is complete
};

// The tests' hold on the workers (see holdWorkersAtFirstReport).
struct WorkerHold {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int releases = 0;  // workers allowed past their first report
};

WorkerHold& workerHold() {
    static WorkerHold hold;
    return hold;
}

// Waits, when the tests hold the workers, until one release or a cancel.
void waitWhileHeld(const std::atomic<bool>& cancelRequested) {
    WorkerHold& hold = workerHold();
    std::unique_lock lock(hold.mutex);
    hold.changed.wait(lock, [&] { return !hold.held || hold.releases > 0 || cancelRequested; });
    if (hold.held && hold.releases > 0 && !cancelRequested) --hold.releases;
}

// Sets the cancel flag and wakes a worker held at its first report.
void requestCancel(RunSignals& runSignals) {
    WorkerHold& hold = workerHold();
    {
        const std::lock_guard lock(hold.mutex);
        runSignals.cancelRequested = true;
    }
    hold.changed.notify_all();
}

}  // namespace

void holdWorkersAtFirstReport(bool held) {
    WorkerHold& hold = workerHold();
    {
        const std::lock_guard lock(hold.mutex);
        hold.held = held;
        hold.releases = 0;
    }
    hold.changed.notify_all();
}

void releaseHeldWorker() {
    WorkerHold& hold = workerHold();
    {
        const std::lock_guard lock(hold.mutex);
        ++hold.releases;
    }
    hold.changed.notify_all();
}

bool computeWithProgress(QWidget* parent, const QString& label,
                         const std::function<void(const ProgressFn&)>& work) {
    RunSignals runSignals;

    QProgressDialog progress(label, QStringLiteral("Annuler"), 0, 100, parent);
    progress.setWindowTitle(QString::fromUtf8(kProductName));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(progress.fontMetrics().averageCharWidth() * kProgressWidthChars);
    QObject::connect(&progress, &QProgressDialog::canceled,
                     [&runSignals] { requestCancel(runSignals); });

    // The user interface learns that the worker is done by polling its flag, and the worker
    // touches no Qt object: the hand-over of the outcome rests on an atomic and a join alone,
    // which the thread sanitizer follows (it cannot see through Qt's own locks).
    QEventLoop loop;
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        // A cancelled dialog has hidden itself, and a new value would show it again while the
        // worker winds down.
        if (!runSignals.cancelRequested) progress.setValue(runSignals.percent.load());
        if (runSignals.done.load(std::memory_order_acquire)) loop.quit();
    });

    progress.show();
    std::jthread worker([&] {
        bool reported = false;
        const ProgressFn report = [&runSignals, &reported](int done, int total) {
            if (!reported) waitWhileHeld(runSignals.cancelRequested);
            reported = true;
            if (total > 0) runSignals.percent = int(100LL * done / total);
            return !runSignals.cancelRequested;
        };
        work(report);
        runSignals.done.store(true, std::memory_order_release);
    });
    refresh.start(kRefreshMs);
    loop.exec();
    // An event loop ended from outside (the program is closing) stops the work too.
    if (!runSignals.done.load(std::memory_order_acquire)) requestCancel(runSignals);
    worker.join();
    return runSignals.cancelRequested.load();
}

WindowRun runWithProgress(QWidget* parent, const DerivedModel& model, StepMethod method) {
    WindowRun run;
    run.cancelled = computeWithProgress(
        parent, QStringLiteral("Calcul en cours…"),
        [&](const ProgressFn& progress) { run.outcome = runCase(model, method, progress); });
    return run;
}

}  // namespace kinevar
