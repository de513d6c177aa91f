#include "report/summary_report.h"

#include <cmath>

#include "mesh/mesh_model.h"
#include "files/atomic_file.h"
#include "report/result_files.h"

namespace kinevar {

SummaryValues summaryValues(const GearPairCase& c) {
    const double pi = std::acos(-1.0);
    SummaryValues s;
    s.centerDistanceMm = c.aw * 1000.0;
    s.pressureAngleDeg = c.alphaW * 180.0 / pi;
    s.pinionPitchRadiusMm = c.rw1 * 1000.0;
    s.wheelPitchRadiusMm = c.rw2 * 1000.0;
    s.contactRatio = (c.approachAngle + c.recessAngle) / c.pitchAngle;
    s.approachAngleDeg = c.approachAngle * 180.0 / pi;
    s.recessAngleDeg = c.recessAngle * 180.0 / pi;
    s.backlashMm = c.backlash * 1000.0;
    if (c.meshModel == MeshModelKind::Periodic) {
        const MeshModel model = buildMeshModel(c);
        s.periodicMesh = true;
        s.singleContactRatio = model.periodic.singleContactRatio;
        s.transitionWidth = model.periodic.transitionWidth;
        s.freePlayMm = model.periodic.freePlay * 1000.0;
    }
    return s;
}

void writeSummaryReport(std::ostream& out, const GearPairCase& c) {
    std::string text;
    text += kEol;
    text += kBannerLine;
    for (int i = 0; i < 3; ++i) text += kEol;
    text += kSummaryTitle;
    for (int i = 0; i < 3; ++i) text += kEol;
    appendToothCountLine(text, c.z1, c.z2);
    text += kEol;
    const SummaryValues values = summaryValues(c);
    for (const SummaryLineFormat& line : kSummaryLines) {
        text += line.before;
        appendFormatted(text, values.*line.value, kSummaryValueFormat);
        text += line.after;
        text += kEol;
        text += kEol;
    }
    if (values.periodicMesh) {
        for (const SummaryLineFormat& part : kPeriodicMeshLine) {
            text += part.before;
            appendFormatted(text, values.*part.value, kSummaryValueFormat);
            text += part.after;
        }
        text += kEol;
        text += kEol;
    }
    out.write(text.data(), std::streamsize(text.size()));
}

void writeSummaryReport(const GearPairCase& gearCase, const std::string& basePath) {
    writeWholeFile(basePath + std::string(kSummarySuffix),
                   [&gearCase](std::ostream& out) { writeSummaryReport(out, gearCase); });
}

}  // namespace kinevar
