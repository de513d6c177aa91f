// The fixed texts of the result files, as the bytes that go to disk (Windows-1252, CR LF): the
// banner, the tooth-count line, the column headers, the summary's title and value lines and the
// printf formats of their numbers. The writers and the reader both take them from here.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/mesh_model_kind.h"
#include "text/fixed_text.h"
#include "text/version.h"

namespace kinevar {

inline constexpr std::string_view kEol = "\r\n";

namespace result_format_parts {
inline constexpr std::string_view kBannerTail = "\t\tSolution mod\xE8le dynamique";
inline constexpr auto kBannerLine = joinText<kBannerProductName, kBannerTail>();
}  // namespace result_format_parts

// "KINEVAR 1.0", two TABs, "Solution modèle dynamique" ("è" as the byte 0xE8), without its line
// end. Every file opens with an empty line and this one.
inline constexpr std::string_view kBannerLine = result_format_parts::kBannerLine.view();

// The title of the summary, under the banner.
inline constexpr std::string_view kSummaryTitle = "SOMMAIRE des conditions d'op\xE9ration";

// "Pignon: %3.0f dents, roue: %3.0f dents": the tooth counts, in every file.
inline constexpr std::string_view kToothPrefix = "Pignon: ";
inline constexpr std::string_view kToothMiddle = " dents, roue: ";
inline constexpr std::string_view kToothSuffix = " dents";

// A printf "%W.Pf" conversion.
struct FixedFormat {
    int width;
    int precision;
};
inline constexpr FixedFormat kToothCountFormat{3, 0};
inline constexpr FixedFormat kTimeFormat{12, 8};          // first column of a history row
inline constexpr FixedFormat kHistoryValueFormat{18, 7};  // every other column
inline constexpr FixedFormat kSummaryValueFormat{12, 8};  // the values of the summary

enum class HistoryKind { Displacement, Velocity, Acceleration };

// The column header line of each history file, without its line end (note the trailing blank).
constexpr std::string_view historyHeader(HistoryKind kind) {
    switch (kind) {
        case HistoryKind::Displacement:
            return "Temps     \t   Pos. angu. pig.\t   Pos. angu. roue\t   Pos. angu. mot.\t"
                   "   Pos. angu. cha.\t   Coordon. X pig.\t   Coordon. X roue\t"
                   "   Coordon. Y pig.\t   Coordon. Y roue ";
        case HistoryKind::Velocity:
            return "Temps     \t   Vit. angu. pig.\t   Vit. angu. roue\t   Vit. angu. mot.\t"
                   "   Vit. angu. cha.\t    Vit. l. X pig.\t    Vit. l. X roue\t"
                   "    Vit. l. Y pig.\t    Vit. l. Y roue ";
        case HistoryKind::Acceleration:
            return "Temps     \t   Acc. angu. pig.\t   Acc. angu. roue\t   Acc. angu. mot.\t"
                   "   Acc. angu. cha.\t   Acc. l. X pig.\t   Acc. l. X roue\t"
                   "   Acc. l. Y pig.\t   Acc. l. Y roue\t   Force contact dynami. ";
    }
    return {};
}

// Line of a history file (counted from 1) that holds the column header: an empty line, the
// banner, an empty line, the tooth counts, an empty line, the header. Rows follow it.
inline constexpr int kHistoryHeaderLine = 6;

// The values of the operating summary, in the units it prints them in.
struct SummaryValues {
    double centerDistanceMm = 0.0;     // operating centre distance
    double pressureAngleDeg = 0.0;     // operating pressure angle
    double pinionPitchRadiusMm = 0.0;  // operating pitch radius of the pinion
    double wheelPitchRadiusMm = 0.0;   // operating pitch radius of the wheel
    double contactRatio = 0.0;         // 0 when the pitch radii fell back to the tip radii
    double approachAngleDeg = 0.0;     // pinion rotation during the approach
    double recessAngleDeg = 0.0;       // pinion rotation during the recess
    double backlashMm = 0.0;           // operating backlash
    // The mesh model of the run, known by its name: a run of a model with summary fields
    // (mesh_law.h) adds one line that names the model with their values, in their order. The
    // classic model has none, so a summary without that line is a classic run's.
    MeshModelKind meshModel = MeshModelKind::Classic;
    std::vector<double> meshValues{};
};

// One value line of the summary: the text before the "%12.8f" value and the text after it.
struct SummaryLineFormat {
    std::string_view before;
    double SummaryValues::*value;
    std::string_view after;
};

// The summary's value lines, in the order of the file; each is followed by an empty line.
inline constexpr std::array<SummaryLineFormat, 8> kSummaryLines{{
    {"Entraxe de fonctionnement: ", &SummaryValues::centerDistanceMm, " [mm] "},
    {"Angle de pression de fonctionnement    : ", &SummaryValues::pressureAngleDeg,
     " [degr\xE9s] "},
    {"Rayon primitif de fonctionnement pignon: ", &SummaryValues::pinionPitchRadiusMm, " [mm] "},
    {"Rayon primitif de fonctionnement roue  : ", &SummaryValues::wheelPitchRadiusMm, " [mm] "},
    {"Rapport de conduite: ", &SummaryValues::contactRatio, "  "},
    {"Dur\xE9"
     "e angulaire de la p\xE9riode d'approche: ",
     &SummaryValues::approachAngleDeg, " [degr\xE9s]  "},
    {"Dur\xE9"
     "e angulaire de la p\xE9riode de retrait: ",
     &SummaryValues::recessAngleDeg, " [degr\xE9s]  "},
    {"Jeu de fonctionnement: ", &SummaryValues::backlashMm, " [mm] "},
}};

// The mesh model's line, after the others: this text, the model's French name, ": ", then each
// of its summary fields as "name = %12.8f" and its unit, separated by ", "; then an empty line.
inline constexpr std::string_view kMeshModelLineStart = "Mod\xE8le d'engr\xE8nement ";
inline constexpr std::string_view kMeshModelNameEnd = ": ";
inline constexpr std::string_view kMeshFieldSeparator = ", ";

// Appends the tooth-count line with its line end.
void appendToothCountLine(std::string& out, double pinionTeeth, double wheelTeeth);

// Appends value as printf would with the given "%W.Pf" conversion.
void appendFormatted(std::string& out, double value, FixedFormat format);

}  // namespace kinevar
