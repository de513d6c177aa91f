// The default run with nothing around it: derive, integrate, and write the four files straight
// to their names. The yardstick for the start-up, checks and safe writing of kinevar-cli run.
#include <cstdio>
#include <fstream>
#include <string>

#include "model/derive_parameters.h"
#include "report/history_files.h"
#include "report/summary_report.h"
#include "sim/simulation_run.h"

namespace {

class DirectFileSink : public kinevar::ResultSink {
public:
    DirectFileSink(const kinevar::GearPairCase& gearCase, std::string base)
        : case_(gearCase), base_(std::move(base)) {}

    void saveResults(kinevar::RunHistories& histories) override {
        using kinevar::HistoryKind;
        const std::pair<HistoryKind, const char*> files[] = {
            {HistoryKind::Displacement, "_dep.txt"},
            {HistoryKind::Velocity, "_vit.txt"},
            {HistoryKind::Acceleration, "_acc.txt"}};
        for (const auto& [kind, suffix] : files) {
            std::ofstream out(base_ + suffix, std::ios::binary);
            kinevar::writeHistoryFile(out, kind, case_, histories);
        }
        std::ofstream out(base_ + "_sommaire.txt", std::ios::binary);
        kinevar::writeSummaryReport(out, case_);
    }

private:
    const kinevar::GearPairCase& case_;
    std::string base_;
};

}  // namespace

int main(int argc, char** argv) {
    kinevar::GearPairCase gearCase;
    kinevar::deriveParameters(gearCase);
    DirectFileSink sink(gearCase, argc > 1 ? argv[1] : "minimal");
    return kinevar::runSimulation(gearCase, sink) == 1 ? 0 : 1;
}
