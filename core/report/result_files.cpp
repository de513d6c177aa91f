#include "report/result_files.h"

#include "report/streamed_result_files.h"

namespace kinevar {

std::array<std::string, 4> resultFileNames(const std::string& base) {
    return {base + std::string(kDisplacementSuffix), base + std::string(kVelocitySuffix),
            base + std::string(kAccelerationSuffix), base + std::string(kSummarySuffix)};
}

void saveResultFiles(const DerivedModel& model, const RunHistories& histories,
                     const std::string& basePath, std::span<AtomicFile* const> alongside) {
    // Every temporary file is created, and every target checked, before anything is written.
    StreamedResultFiles files(model, basePath);
    files.writeAll(histories);
    files.publish(alongside);
}

void FileResultSink::saveResults(RunHistories& histories) {
    saveResultFiles(model_, histories, basePath_);
}

}  // namespace kinevar
