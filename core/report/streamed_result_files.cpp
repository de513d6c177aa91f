#include "report/streamed_result_files.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "files/atomic_file.h"
#include "report/history_files.h"
#include "report/result_files.h"
#include "report/summary_report.h"
#include "report/writer_priority.h"

namespace kinevar {
namespace {

constexpr HistoryKind kKinds[] = {HistoryKind::Displacement, HistoryKind::Velocity,
                                  HistoryKind::Acceleration};

}  // namespace

StreamedResultFiles::StreamedResultFiles(const DerivedModel& model, const std::string& basePath)
    : model_(model) {
    const auto names = resultFileNames(basePath);
    auto created = AtomicFile::createAll(names);
    std::move(created.begin(), created.end(), files_.begin());
}

StreamedResultFiles::~StreamedResultFiles() {
    runAbandoned();
}

void StreamedResultFiles::startWriters(const RunHistories& histories) {
    source_ = &histories;
    finishedColumns_.store(0, std::memory_order_relaxed);
    try {
        for (int i = 0; i < 3; ++i) {
            writers_[i] = std::thread([this, i, &histories] { writeRows(i, histories); });
            runOnlyWhenIdle(writers_[i]);
        }
    } catch (const std::system_error&) {
        // No thread to spare: the files not started are written once the run is done.
    }
}

void StreamedResultFiles::writeRows(int file, const RunHistories& histories) {
    try {
        HistoryFileWriter writer(files_[file]->stream(), kKinds[file], model_.gearCase(),
                                 histories);
        int seen = 0;
        while (writer.rowsWritten() < writer.rowCount()) {
            const int finished = finishedColumns_.load(std::memory_order_acquire);
            if (finished == kAbandoned) return;
            if (finished == seen) {
                finishedColumns_.wait(seen, std::memory_order_acquire);
                continue;
            }
            seen = finished;
            writer.writeRowsBefore(finished);  // row k reads column k
        }
        writer.finish();
    } catch (...) {
        const std::lock_guard lock(errorMutex_);
        if (!error_) error_ = std::current_exception();
    }
}

void StreamedResultFiles::stopWriters() {
    for (std::thread& writer : writers_)
        if (writer.joinable()) writer.join();
}

void StreamedResultFiles::runStarted(const RunHistories& histories) {
    startWriters(histories);
}

void StreamedResultFiles::columnsFinished(int columns) {
    // Once the run has stored every column, or given up, the writers are all that is left.
    if (columns == INT_MAX || columns == kAbandoned)
        for (std::thread& writer : writers_) runAtNormalPriority(writer);
    finishedColumns_.store(columns, std::memory_order_release);
    finishedColumns_.notify_all();
}

void StreamedResultFiles::runAbandoned() {
    columnsFinished(kAbandoned);
    stopWriters();
}

void StreamedResultFiles::finishFiles() {
    columnsFinished(INT_MAX);
    // The summary is written while the writers finish their last rows.
    std::exception_ptr summaryError;
    try {
        writeSummaryReport(files_[3]->stream(), model_);
        files_[3]->finish();
    } catch (...) {
        summaryError = std::current_exception();
    }
    for (int i = 0; i < 3; ++i)
        if (!writers_[i].joinable()) writeRows(i, *source_);
    stopWriters();
    if (!error_) error_ = summaryError;
    if (error_) return;
    try {
        for (int i = 0; i < 3; ++i) files_[i]->finish();
        finished_ = true;
    } catch (...) {
        error_ = std::current_exception();
    }
}

void StreamedResultFiles::saveResults(RunHistories& histories) {
    finishFiles();
    kept_ = std::move(histories);
}

void StreamedResultFiles::writeAll(const RunHistories& histories) {
    startWriters(histories);
    finishFiles();
}

void StreamedResultFiles::publish(std::span<AtomicFile* const> alongside) {
    if (error_) std::rethrow_exception(error_);
    if (!finished_) throw std::logic_error("result files published before they were written");
    std::vector<AtomicFile*> all;
    for (const auto& file : files_) all.push_back(file.get());
    all.insert(all.end(), alongside.begin(), alongside.end());
    publishTogether(all);
}

}  // namespace kinevar
