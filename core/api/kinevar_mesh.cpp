/*
 * Checks a list of torques and a case before building a mesh report, sorting each message into
 * errors, warnings or notes, and writes the report's table to one file.
 */
#include "api/kinevar_mesh.h"

#include <cmath>

#include "api/kinevar_case.h"
#include "caseio/mesh_family.h"
#include "files/atomic_file.h"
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
    // Stops before planning the mesh when the torques or the case were refused, so planMeshFamily
    // only sees a case that passed runCaseProblems.
    if (!study.errors.empty()) return study;
    // The teeth's checks and the report, as `kinevar-cli mesh` makes them.
    PlannedMeshFamily planned = planMeshFamily(entered, {}, percents);
    for (MeshFamilyProblem& problem : planned.problems)
        (problem.refusal ? study.errors : study.warnings).push_back(std::move(problem.message));
    // The report is taken from the family's first member. A refused plan leaves it empty.
    if (!planned.refused()) study.report = std::move(planned.family.members.front().report);
    return study;
}

std::string meshTableFileName(const std::string& base) {
    return base + "_mesh.csv";
}

void saveMeshTable(const MeshReport& report, const std::string& base) {
    AtomicFile file(meshTableFileName(base));
    file.stream() << meshReportCsv(report);
    // finish completes the temporary file and publish then puts it under BASE_mesh.csv, so the
    // older table stays until the new one is whole.
    file.finish();
    file.publish();
}

}  // namespace kinevar
