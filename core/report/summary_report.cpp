#include "report/summary_report.h"

#include <cmath>

#include "mesh/mesh_model.h"
#include "report/atomic_file.h"
#include "report/number_format.h"
#include "report/result_files.h"
#include "report/text_encoding.h"

namespace kinevar {

void writeSummaryReport(std::ostream& out, const GearPairCase& c) {
    const double pi = std::acos(-1.0);
    std::string text;
    text += kBannerLines;
    text += "\r\n\r\nSOMMAIRE des conditions d'op\xE9ration\r\n\r\n\r\n";

    const auto line = [&text](std::string_view before, double value, int width, int precision,
                              std::string_view after) {
        text += before;
        appendFixed(text, value, width, precision);
        text += after;
    };
    appendToothCountLine(text, c.z1, c.z2);
    text += kEol;
    line("Entraxe de fonctionnement: ", c.aw * 1000.0, 12, 8, " [mm] \r\n\r\n");
    line("Angle de pression de fonctionnement    : ", c.alphaW * 180.0 / pi, 12, 8,
         " [degr\xE9s] \r\n\r\n");
    line("Rayon primitif de fonctionnement pignon: ", c.rw1 * 1000.0, 12, 8, " [mm] \r\n\r\n");
    line("Rayon primitif de fonctionnement roue  : ", c.rw2 * 1000.0, 12, 8, " [mm] \r\n\r\n");
    line("Rapport de conduite: ", (c.approachAngle + c.recessAngle) / c.pitchAngle, 12, 8,
         "  \r\n\r\n");
    line(
        "Dur\xE9"
        "e angulaire de la p\xE9riode d'approche: ",
        c.approachAngle * 180.0 / pi, 12, 8, " [degr\xE9s]  \r\n\r\n");
    line(
        "Dur\xE9"
        "e angulaire de la p\xE9riode de retrait: ",
        c.recessAngle * 180.0 / pi, 12, 8, " [degr\xE9s]  \r\n\r\n");
    line("Jeu de fonctionnement: ", c.backlash * 1000.0, 12, 8, " [mm] \r\n\r\n");
    if (c.meshModel == MeshModelKind::Periodic) {
        // The model that ran, with its single-contact ratio, transition width and free play.
        const MeshModel model = buildMeshModel(c);
        line(kPeriodicSummaryPrefix, model.periodic.singleContactRatio, 12, 8, ", r = ");
        appendFixed(text, model.periodic.transitionWidth, 12, 8);
        text += ", g = ";
        appendFixed(text, model.periodic.freePlay * 1000.0, 12, 8);
        text += " [mm] \r\n\r\n";
    }
    out.write(text.data(), std::streamsize(text.size()));
}

void writeSummaryReport(const GearPairCase& gearCase, const std::string& basePath) {
    AtomicFile file(basePath + std::string(kSummarySuffix));
    writeSummaryReport(file.stream(), gearCase);
    file.finish();
    file.publish();
}

}  // namespace kinevar
