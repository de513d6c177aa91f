// The four result files of a run written while it runs: each history file has a thread of its
// own that formats the rows as the run finishes their columns, so that a run costs little more
// than its steps. The files are written under temporary names and published together, all or
// none, once the caller has finished what goes alongside them (the case, the figures).
#pragma once

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "mesh/derived_model.h"
#include "sim/run_histories.h"

namespace kinevar {

class AtomicFile;

class StreamedResultFiles : public ResultSink {
public:
    // Creates the four temporary files and checks their targets before any step is taken;
    // throws FileWriteError. The model must outlive the sink.
    StreamedResultFiles(const DerivedModel& model, const std::string& basePath);
    ~StreamedResultFiles() override;  // stops the writers; unpublished temporaries are removed
    StreamedResultFiles(const StreamedResultFiles&) = delete;
    StreamedResultFiles& operator=(const StreamedResultFiles&) = delete;

    void runStarted(const RunHistories& histories) override;
    void columnsFinished(int columns) override;
    void runAbandoned() override;
    // Writes the last rows and the summary, and keeps the histories (histories()).
    void saveResults(RunHistories& histories) override;

    // Writes every file of histories already complete, without a run.
    void writeAll(const RunHistories& histories);

    // Puts the four files in place together with the finished files `alongside`; throws
    // FileWriteError, also for a write that failed while the run went on.
    void publish(std::span<AtomicFile* const> alongside = {});

    RunHistories& histories() { return kept_; }  // empty until saveResults

private:
    void startWriters(const RunHistories& histories);
    void stopWriters();
    void writeRows(int file, const RunHistories& histories);
    void finishFiles();

    static constexpr int kAbandoned = -1;
    const DerivedModel& model_;
    std::array<std::unique_ptr<AtomicFile>, 4> files_;
    std::array<std::thread, 3> writers_;
    const RunHistories* source_ = nullptr;
    std::atomic<int> finishedColumns_{0};
    std::mutex errorMutex_;
    std::exception_ptr error_;
    bool finished_ = false;
    RunHistories kept_;
};

}  // namespace kinevar
