#include "api/kinevar_mesh.h"

#include <cmath>
#include <limits>

#include "api/kinevar_case.h"
#include "caseio/mesh_family.h"
#include "files/atomic_file.h"
#include "teeth/contact_path.h"
#include "text/number_format.h"

namespace kinevar {

std::string meshTorqueRefusal(const std::vector<double>& percents) {
    for (double percent : percents)
        if (!(std::isfinite(percent) && percent > 0.0))
            return "« --torques » : " + shortestText(percent) +
                   " : chaque couple est un pourcentage du couple moteur, fini et strictement "
                   "positif.";
    return {};
}

MeshStudy studyMesh(const GearPairCase& entered, const std::vector<double>& percents) {
    MeshStudy study;
    if (std::string refusal = meshTorqueRefusal(percents); !refusal.empty()) {
        study.errors.push_back(std::move(refusal));
        return study;
    }
    Derivation derivation = derive(entered);
    for (const InputChange& change : derivation.changes) study.notes.push_back(change.message);
    for (const CaseProblem& problem : runCaseProblems(derivation.model))
        (problem.severity == Severity::Error ? study.errors : study.warnings)
            .push_back(problem.message);
    if (!study.errors.empty()) return study;
    // The teeth's checks and the report, as `kinevar-cli mesh` makes them.
    PlannedMeshFamily planned = planMeshFamily(entered, {}, percents);
    for (MeshFamilyProblem& problem : planned.problems)
        (problem.refusal ? study.errors : study.warnings).push_back(std::move(problem.message));
    if (!planned.refused()) study.report = std::move(planned.family.members.front().report);
    return study;
}

MeshPeriodTable meshPeriodTable(const MeshReport& report, int phases) {
    constexpr double kMm = 1000.0, kUm = 1e6;
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const teeth::ContactPath& path = report.law.path();
    MeshPeriodTable table;
    table.phases = phases;
    table.slots = report.law.mostPairs();
    const auto slots = std::size_t(table.slots);
    table.position.assign(std::size_t(phases) * slots, kNone);
    table.stiffness.assign(std::size_t(phases) * slots, kNone);
    for (int n = 0; n < phases; ++n) {
        // The same expressions as the file's rows, in the same order.
        const double phase = path.pitchAngle * n / phases;
        const int pairs = teeth::pairsInContact(path, phase);
        table.phase.push_back(phase);
        for (int i = 0; i < table.slots && i < pairs; ++i) {
            table.position[std::size_t(n) * slots + std::size_t(i)] =
                teeth::pairPosition(path, phase, i) * kMm;
            table.stiffness[std::size_t(n) * slots + std::size_t(i)] =
                report.law.pairStiffness(phase, i);
        }
        table.tvms.push_back(report.law.unloadedStiffness(phase));
    }
    for (const MeshTorque& torque : report.torques) {
        const teeth::TransmissionError error =
            teeth::transmissionError(report.law, torque.error.load, phases);
        for (double deflection : error.deflection) table.transmission.push_back(deflection * kUm);
        table.loadShare.insert(table.loadShare.end(), error.loadShares.begin(),
                               error.loadShares.end());
    }
    return table;
}

std::string meshTableFileName(const std::string& base) {
    return base + "_mesh.csv";
}

void saveMeshTable(const MeshReport& report, const std::string& base) {
    AtomicFile file(meshTableFileName(base));
    file.stream() << meshReportCsv(report, kMeshTablePhases);
    file.finish();
    file.publish();
}

}  // namespace kinevar
