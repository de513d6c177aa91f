#include "report/result_files.h"

#include <memory>
#include <vector>

#include "files/atomic_file.h"
#include "report/history_files.h"
#include "report/summary_report.h"

namespace kinevar {

std::array<std::string, 4> resultFileNames(const std::string& base) {
    return {base + std::string(kDisplacementSuffix), base + std::string(kVelocitySuffix),
            base + std::string(kAccelerationSuffix), base + std::string(kSummarySuffix)};
}

void saveResultFiles(const DerivedModel& model, const RunHistories& histories,
                     const std::string& basePath, std::span<AtomicFile* const> alongside) {
    const auto names = resultFileNames(basePath);
    const HistoryKind kinds[] = {HistoryKind::Displacement, HistoryKind::Velocity,
                                 HistoryKind::Acceleration};
    // Every temporary file is created, and every target checked, before anything is written.
    std::unique_ptr<AtomicFile> files[4];
    for (int i = 0; i < 4; ++i) files[i] = std::make_unique<AtomicFile>(names[i]);
    for (int i = 0; i < 3; ++i) {
        writeHistoryFile(files[i]->stream(), kinds[i], model.gearCase(), histories);
        files[i]->finish();
    }
    writeSummaryReport(files[3]->stream(), model);
    files[3]->finish();
    std::vector<AtomicFile*> all = {files[0].get(), files[1].get(), files[2].get(), files[3].get()};
    all.insert(all.end(), alongside.begin(), alongside.end());
    publishTogether(all);
}

void FileResultSink::saveResults(RunHistories& histories) {
    saveResultFiles(model_, histories, basePath_);
}

}  // namespace kinevar
