#include "report/summary_report.h"

#include <cmath>

#include "files/atomic_file.h"
#include "model/units.h"
#include "report/result_files.h"
#include "text/text_encoding.h"

namespace kinevar {

SummaryValues summaryValues(const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    const double pi = kPi;
    SummaryValues s;
    s.centerDistanceMm = c.aw * 1000.0;
    s.pressureAngleDeg = c.alphaW * 180.0 / pi;
    s.pinionPitchRadiusMm = c.rw1 * 1000.0;
    s.wheelPitchRadiusMm = c.rw2 * 1000.0;
    s.contactRatio = (c.approachAngle + c.recessAngle) / c.pitchAngle;
    s.approachAngleDeg = c.approachAngle * 180.0 / pi;
    s.recessAngleDeg = c.recessAngle * 180.0 / pi;
    s.backlashMm = c.backlash * 1000.0;
    s.meshModel = model.meshModel();
    s.meshValues = meshSummaryValues(model.law());
    return s;
}

std::optional<double> meshSummaryValue(const SummaryValues& values, std::string_view name) {
    const auto fields = meshSummaryFields(values.meshModel);
    for (std::size_t i = 0; i < fields.size() && i < values.meshValues.size(); ++i)
        if (fields[i].name == name) return values.meshValues[i];
    return std::nullopt;
}

std::string meshModelLine(const SummaryValues& values) {
    const auto fields = meshSummaryFields(values.meshModel);
    if (fields.empty()) return {};
    std::string text(kMeshModelLineStart);
    text += utf8ToWindows1252(meshModelLabel(values.meshModel));
    text += kMeshModelNameEnd;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += kMeshFieldSeparator;
        text += fields[i].name;
        text += " = ";
        appendFormatted(text, i < values.meshValues.size() ? values.meshValues[i] : 0.0,
                        kSummaryValueFormat);
        text += fields[i].unit;
    }
    return text;
}

void writeSummaryReport(std::ostream& out, const DerivedModel& model) {
    const GearPairCase& c = model.gearCase();
    std::string text;
    text += kEol;
    text += kBannerLine;
    for (int i = 0; i < 3; ++i) text += kEol;
    text += kSummaryTitle;
    for (int i = 0; i < 3; ++i) text += kEol;
    appendToothCountLine(text, c.z1, c.z2);
    text += kEol;
    const SummaryValues values = summaryValues(model);
    for (const SummaryLineFormat& line : kSummaryLines) {
        text += line.before;
        appendFormatted(text, values.*line.value, kSummaryValueFormat);
        text += line.after;
        text += kEol;
        text += kEol;
    }
    if (const std::string line = meshModelLine(values); !line.empty()) {
        text += line;
        text += kEol;
        text += kEol;
    }
    out.write(text.data(), std::streamsize(text.size()));
}

void writeSummaryReport(const DerivedModel& model, const std::string& basePath) {
    writeWholeFile(basePath + std::string(kSummarySuffix),
                   [&model](std::ostream& out) { writeSummaryReport(out, model); });
}

}  // namespace kinevar
