// The default run with nothing around it: derive, integrate, and write the four files straight
// to their names. The yardstick for the start-up, checks and safe writing of kinevar-cli run.
#include <cstdio>
#include <fstream>
#include <string>

#include "mesh/derived_model.h"
#include "report/history_files.h"
#include "report/summary_report.h"
#include "sim/simulation_run.h"

namespace {

class DirectFileSink : public kinevar::ResultSink {
public:
    DirectFileSink(const kinevar::DerivedModel& model, std::string base)
        : model_(model), base_(std::move(base)) {}

    void saveResults(kinevar::RunHistories& histories) override {
        using kinevar::HistoryKind;
        const std::pair<HistoryKind, const char*> files[] = {
            {HistoryKind::Displacement, "_dep.txt"},
            {HistoryKind::Velocity, "_vit.txt"},
            {HistoryKind::Acceleration, "_acc.txt"}};
        for (const auto& [kind, suffix] : files) {
            std::ofstream out(base_ + suffix, std::ios::binary);
            kinevar::writeHistoryFile(out, kind, model_.gearCase(), histories);
        }
        std::ofstream out(base_ + "_sommaire.txt", std::ios::binary);
        kinevar::writeSummaryReport(out, model_);
    }

private:
    const kinevar::DerivedModel& model_;
    std::string base_;
};

}  // namespace

int main(int argc, char** argv) {
    const kinevar::DerivedModel model = kinevar::derive(kinevar::GearPairCase{}).model;
    DirectFileSink sink(model, argc > 1 ? argv[1] : "minimal");
    return kinevar::runSimulation(model, sink) == 1 ? 0 : 1;
}
