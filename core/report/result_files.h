// The four files of a saved run, named after one base path: BASE_dep.txt, BASE_vit.txt,
// BASE_acc.txt and BASE_sommaire.txt. They are written together: all four or none.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "mesh/derived_model.h"
#include "sim/run_histories.h"

namespace kinevar {

class AtomicFile;

inline constexpr std::string_view kDisplacementSuffix = "_dep.txt";
inline constexpr std::string_view kVelocitySuffix = "_vit.txt";
inline constexpr std::string_view kAccelerationSuffix = "_acc.txt";
inline constexpr std::string_view kSummarySuffix = "_sommaire.txt";

// The four file names, in the order they are written. The base is used as given: no extension
// is removed or added.
std::array<std::string, 4> resultFileNames(const std::string& basePath);

// Writes the three history files and the summary report. Every file goes to a temporary name
// first; only when all four are complete are they renamed into place, together with the finished
// files `alongside` (the run's case, its figures), so a failure leaves every older file
// untouched. Throws FileWriteError naming the file that failed.
void saveResultFiles(const DerivedModel& model, const RunHistories& histories,
                     const std::string& basePath, std::span<AtomicFile* const> alongside = {});

// A sink that writes the result files of the run to a base path chosen beforehand.
class FileResultSink : public ResultSink {
public:
    FileResultSink(const DerivedModel& model, std::string basePath)
        : model_(model), basePath_(std::move(basePath)) {}
    void saveResults(RunHistories& histories) override;

private:
    const DerivedModel& model_;
    std::string basePath_;
};

}  // namespace kinevar
