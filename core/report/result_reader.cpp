#include "report/result_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "report/history_files.h"
#include "report/result_files.h"
#include "report/result_format.h"
#include "report/summary_report.h"
#include "text/number_format.h"
#include "text/text_encoding.h"

namespace kinevar {
namespace {

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The text of a line as it may be quoted in a message: UTF-8, cut when long.
std::string shown(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string out = windows1252ToUtf8(text.substr(0, kLongest));
    if (text.size() > kLongest) out += "…";
    return out;
}

// Longest line a result file may have: a row of ten values of 300-digit numbers (a run that
// diverged) fits many times over; a file of zeros or one endless line stops here.
constexpr std::size_t kLongestLine = 64 * 1024;

[[noreturn]] void outOfMemory(const std::string& path, std::size_t bytes) {
    throw ResultMemoryError("mémoire insuffisante pour lire « " + path + " » (" +
                            std::to_string(bytes) + " octets).");
}

// Appends a chunk to the text, failing on the first line longer than kLongestLine.
void appendChecked(const std::string& path, std::string& text, const char* chunk, std::size_t size,
                   std::size_t& lineLength, int& line) {
    const char* const end = chunk + size;
    for (const char* at = chunk; at < end;) {
        const auto* newline =
            static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)));
        lineLength += std::size_t((newline ? newline : end) - at);
        if (lineLength > kLongestLine)
            throw ResultFileError(path, line,
                                  "ligne de plus de " + std::to_string(kLongestLine) +
                                      " octets : ce n'est pas un fichier de résultats Kinevar.");
        if (!newline) break;
        ++line;
        lineLength = 0;
        at = newline + 1;
    }
    text.append(chunk, size);
}

std::string readWholeFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw ResultFileError(
            path, 0,
            errno == ENOENT
                ? std::string("fichier absent.")
                : "impossible de lire le fichier : " + std::string(std::strerror(errno)) + ".");
    if (S_ISDIR(status.st_mode))
        throw ResultFileError(path, 0, "c'est un dossier, pas un fichier de résultats.");
    // A pipe would block the reader and a device never ends: only plain files are results.
    if (!S_ISREG(status.st_mode))
        throw ResultFileError(path, 0,
                              "ce n'est pas un fichier ordinaire (tube, périphérique…), pas un "
                              "fichier de résultats.");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        throw ResultFileError(
            path, 0, "impossible d'ouvrir le fichier : " + std::string(std::strerror(errno)) + ".");
    std::string text;
    try {
        text.reserve(std::size_t(status.st_size));
        std::vector<char> chunk(kLongestLine);
        std::size_t lineLength = 0;
        int line = 1;
        while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get()))
            appendChecked(path, text, chunk.data(), got, lineLength, line);
    } catch (const std::bad_alloc&) {
        outOfMemory(path, std::max(text.size(), std::size_t(status.st_size)));
    }
    if (std::ferror(file.get()))
        throw ResultFileError(path, 0,
                              "erreur de lecture : " + std::string(std::strerror(errno)) + ".");
    if (text.empty()) throw ResultFileError(path, 0, "fichier vide.");
    return text;
}

// The lines of a file, numbered from 1; CR LF or LF ends a line, and every line has an end.
class LineReader {
public:
    LineReader(const std::string& path, std::string_view text) : path_(path), text_(text) {}

    bool next(std::string_view& line) {
        if (position_ >= text_.size()) return false;
        ++number_;
        const std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) fail("la ligne n'est pas terminée : fichier tronqué ?");
        line = text_.substr(position_, end - position_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        position_ = end + 1;
        current_ = line;
        return true;
    }

    // The next line, which must exist.
    std::string_view expectLine(std::string_view whatIsExpected) {
        std::string_view line;
        if (!next(line)) {
            ++number_;
            fail("fichier tronqué : " + std::string(whatIsExpected) + " attendue ici.");
        }
        return line;
    }

    void expectEmpty() {
        if (!expectLine("une ligne vide").empty())
            fail("ligne vide attendue, « " + shown(currentLine()) + " » trouvé.");
    }

    void expectBanner() {
        expectEmpty();
        const std::string_view line =
            expectLine("la bannière « " + std::string(kBannerProductName) + " »");
        if (line == kBannerLine) return;
        std::string problem = "bannière « " + std::string(kBannerProductName) +
                              "  Solution modèle dynamique » attendue : ce n'est pas un fichier "
                              "de résultats Kinevar";
        if (line == windows1252ToUtf8(kBannerLine))
            problem +=
                " tel qu'écrit (il a été converti en UTF-8 ; les résultats sont en "
                "Windows-1252)";
        fail(problem + ".");
    }

    std::string_view currentLine() const { return current_; }

    [[noreturn]] void fail(const std::string& problem) const {
        throw ResultFileError(path_, number_, problem);
    }

private:
    const std::string& path_;
    std::string_view text_;
    std::size_t position_ = 0;
    int number_ = 0;
    std::string_view current_;
};

// A printf "%W.Pf" field: optional leading blanks, then a finite fixed-point number and nothing
// else. from_chars also takes "nan" and "inf", which no run writes: its files hold finite values.
bool parseFixed(std::string_view field, double& value) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (field.empty()) return false;
    const char* end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value, std::chars_format::fixed);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// "Pignon: %3.0f dents, roue: %3.0f dents".
void parseToothLine(LineReader& lines, double& pinionTeeth, double& wheelTeeth) {
    const std::string_view line = lines.expectLine("la ligne des nombres de dents");
    const std::size_t middle = line.find(kToothMiddle);
    if (!line.starts_with(kToothPrefix) || !line.ends_with(kToothSuffix) ||
        middle == std::string_view::npos ||
        !parseFixed(line.substr(kToothPrefix.size(), middle - kToothPrefix.size()), pinionTeeth) ||
        !parseFixed(line.substr(middle + kToothMiddle.size(),
                                line.size() - kToothSuffix.size() - middle - kToothMiddle.size()),
                    wheelTeeth))
        lines.fail("ligne « Pignon: NN dents, roue: NN dents » attendue, « " + shown(line) +
                   " » trouvé.");
}

struct ParsedHistory {
    double pinionTeeth = 0.0;
    double wheelTeeth = 0.0;
    HistoryTable table;
    std::vector<double> force;  // acceleration file only
};

std::string_view kindWords(HistoryKind kind) {
    switch (kind) {
        case HistoryKind::Displacement:
            return "de déplacements";
        case HistoryKind::Velocity:
            return "de vitesses";
        case HistoryKind::Acceleration:
            return "d'accélérations";
    }
    return {};
}

// Column names of a header line, without their padding, for messages.
std::vector<std::string> columnNames(std::string_view header) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= header.size()) {
        std::size_t end = header.find('\t', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view name = header.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        names.push_back(windows1252ToUtf8(name));
        start = end + 1;
    }
    return names;
}

void parseRow(LineReader& lines, std::string_view row, const std::vector<std::string>& columns,
              ParsedHistory& out, bool withForce) {
    const std::size_t fieldCount = 1 + kDofCount + (withForce ? 1 : 0);
    double values[1 + kDofCount + 1];
    std::size_t start = 0;
    std::size_t count = 0;
    while (start < row.size()) {
        const std::size_t tab = row.find('\t', start);
        if (tab == std::string_view::npos)
            lines.fail("la dernière valeur n'est pas suivie d'une tabulation : ligne tronquée ?");
        if (count < fieldCount) {
            const std::string_view field = row.substr(start, tab - start);
            if (!parseFixed(field, values[count])) {
                std::string_view text = field;
                while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
                lines.fail("valeur " + std::to_string(count + 1) + " (colonne « " + columns[count] +
                           " ») : « " + shown(text) +
                           " » n'est pas un nombre fini écrit en virgule fixe avec un point.");
            }
        }
        ++count;
        start = tab + 1;
    }
    if (count != fieldCount)
        lines.fail(std::to_string(fieldCount) +
                   " valeurs attendues, chacune suivie d'une tabulation ; la ligne en a " +
                   std::to_string(count) + ".");
    out.table.time.push_back(values[0]);
    for (int dof = 0; dof < kDofCount; ++dof) out.table.values[dof].push_back(values[1 + dof]);
    if (withForce) out.force.push_back(values[1 + kDofCount]);
}

ParsedHistory parseHistory(const std::string& path, std::string_view text, HistoryKind kind) {
    LineReader lines(path, text);
    ParsedHistory out;
    lines.expectBanner();
    lines.expectEmpty();
    parseToothLine(lines, out.pinionTeeth, out.wheelTeeth);
    lines.expectEmpty();
    const std::string_view header = lines.expectLine("la ligne des titres de colonnes");
    if (header != historyHeader(kind))
        lines.fail("titres de colonnes d'un fichier " + std::string(kindWords(kind)) +
                   " attendus, « " + shown(header) + " » trouvé.");

    const bool withForce = kind == HistoryKind::Acceleration;
    const std::vector<std::string> columns = columnNames(header);
    const std::size_t rowGuess = text.size() / (19 * (kDofCount + 1));
    out.table.time.reserve(rowGuess);
    for (auto& column : out.table.values) column.reserve(rowGuess);
    if (withForce) out.force.reserve(rowGuess);

    std::string_view row;
    while (lines.next(row)) parseRow(lines, row, columns, out, withForce);
    return out;
}

// One print of the summary: prefix, a "%12.8f" value, suffix.
double parseSummaryValue(LineReader& lines, std::string_view prefix, std::string_view suffix) {
    lines.expectEmpty();
    const std::string_view line = lines.expectLine("une ligne de valeur du sommaire");
    double value = 0.0;
    if (!line.starts_with(prefix) || !line.ends_with(suffix) ||
        line.size() < prefix.size() + suffix.size() ||
        !parseFixed(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()),
                    value)) {
        std::string_view label = prefix;
        while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
            label.remove_suffix(1);
        lines.fail("ligne « " + windows1252ToUtf8(label) + ": … » attendue, « " + shown(line) +
                   " » trouvé.");
    }
    return value;
}

// The values of a mesh model's summary fields, "name = %12.8f" and the unit each, separated by
// ", ", and nothing after them.
bool parseMeshValues(std::string_view line, std::span<const SummaryField> fields,
                     std::vector<double>& values) {
    values.clear();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SummaryField& field = fields[i];
        if (i > 0) {
            if (!line.starts_with(kMeshFieldSeparator)) return false;
            line.remove_prefix(kMeshFieldSeparator.size());
        }
        if (!line.starts_with(field.name) || !line.substr(field.name.size()).starts_with(" = "))
            return false;
        line.remove_prefix(field.name.size() + 3);
        const std::size_t end = !field.unit.empty()     ? line.find(field.unit)
                                : i + 1 < fields.size() ? line.find(kMeshFieldSeparator)
                                                        : line.size();
        double value = 0.0;
        if (end == std::string_view::npos || !parseFixed(line.substr(0, end), value)) return false;
        values.push_back(value);
        line.remove_prefix(end + field.unit.size());
    }
    return line.empty();
}

// The mesh model's line of the summary: the model by its French name, then its values.
bool parseMeshModelLine(std::string_view line, SummaryValues& s) {
    if (!line.starts_with(kMeshModelLineStart)) return false;
    line.remove_prefix(kMeshModelLineStart.size());
    for (std::size_t k = 0; k < kMeshModelCount; ++k) {
        const auto kind = MeshModelKind(k);
        const auto fields = meshSummaryFields(kind);
        const std::string name =
            utf8ToWindows1252(meshModelLabel(kind)) + std::string(kMeshModelNameEnd);
        if (fields.empty() || !line.starts_with(name)) continue;
        if (!parseMeshValues(line.substr(name.size()), fields, s.meshValues)) return false;
        s.meshModel = kind;
        return true;
    }
    return false;
}

void parseSummary(const std::string& path, std::string_view text, RunResults& out) {
    LineReader lines(path, text);
    lines.expectBanner();
    lines.expectEmpty();
    lines.expectEmpty();
    if (lines.expectLine("le titre du sommaire") != kSummaryTitle)
        lines.fail("titre « SOMMAIRE des conditions d'opération » attendu, « " +
                   shown(lines.currentLine()) + " » trouvé.");
    lines.expectEmpty();
    lines.expectEmpty();
    parseToothLine(lines, out.pinionTeeth, out.wheelTeeth);

    for (const SummaryLineFormat& format : kSummaryLines)
        out.summary.*format.value = parseSummaryValue(lines, format.before, format.after);
    lines.expectEmpty();
    std::string_view extra;
    if (!lines.next(extra)) return;
    if (!parseMeshModelLine(extra, out.summary))
        lines.fail(
            "fin du sommaire ou ligne « Modèle d'engrènement …: … » attendue après le jeu de "
            "fonctionnement, « " +
            shown(extra) + " » trouvé.");
    lines.expectEmpty();
    if (lines.next(extra)) lines.fail("fin du sommaire attendue après le modèle d'engrènement.");
}

void checkTeeth(const std::string& path, const ParsedHistory& file, const RunResults& summary,
                const std::string& summaryPath) {
    if (file.pinionTeeth == summary.pinionTeeth && file.wheelTeeth == summary.wheelTeeth) return;
    const std::string problem =
        shortestText(file.pinionTeeth) + " et " + shortestText(file.wheelTeeth) +
        " dents, alors que « " + fileName(summaryPath) + " » en indique " +
        shortestText(summary.pinionTeeth) + " et " + shortestText(summary.wheelTeeth) +
        " : les fichiers ne viennent pas du même calcul.";
    throw ResultFileError(path, 4, problem);
}

void checkRowCount(const std::string& path, std::size_t rows, std::size_t displacementRows,
                   const std::string& displacementPath) {
    const std::size_t expected = displacementRows - 1;
    if (rows == expected) return;
    const int line = kHistoryHeaderLine + int(std::min(rows, expected)) + 1;
    throw ResultFileError(
        path, line,
        std::to_string(rows) + " lignes de valeurs, alors que « " + fileName(displacementPath) +
            " » en a " + std::to_string(displacementRows) + " et qu'il en faut une de moins : " +
            "l'un des fichiers est tronqué ou ils ne viennent pas du même calcul.");
}

void fillTable(HistoryTable& table, const double* values, const RunHistories& h, int rows) {
    table.time.resize(std::size_t(rows));
    double t = 0.0;  // accumulated as the writer does
    for (int k = 0; k < rows; ++k) {
        table.time[std::size_t(k)] = t;
        t = t + h.dt;
    }
    for (int dof = 0; dof < kDofCount; ++dof) {
        auto& column = table.values[std::size_t(dof)];
        column.resize(std::size_t(rows));
        if (dof < h.n)
            for (int k = 0; k < rows; ++k) column[std::size_t(k)] = values[h.index(dof, k)];
    }
}

}  // namespace

ResultFileError::ResultFileError(const std::string& path, int line, const std::string& problem)
    : std::runtime_error("« " + path + " »" +
                         (line > 0 ? ", ligne " + std::to_string(line) : std::string()) + " : " +
                         problem),
      path_(path),
      line_(line) {}

RunResults readResultFiles(const std::string& basePath) {
    const auto names = resultFileNames(basePath);
    RunResults out;
    out.fromFiles = true;
    parseSummary(names[3], readWholeFile(names[3]), out);

    const HistoryKind kinds[] = {HistoryKind::Displacement, HistoryKind::Velocity,
                                 HistoryKind::Acceleration};
    HistoryTable* tables[] = {&out.displacement, &out.velocity, &out.acceleration};
    for (int i = 0; i < 3; ++i) {
        const std::string text = readWholeFile(names[i]);
        ParsedHistory parsed;
        try {
            parsed = parseHistory(names[i], text, kinds[i]);
        } catch (const std::bad_alloc&) {
            outOfMemory(names[i], text.size());
        }
        checkTeeth(names[i], parsed, out, names[3]);
        if (i == 0 && parsed.table.rowCount() == 0)
            throw ResultFileError(names[0], kHistoryHeaderLine + 1,
                                  "aucune ligne de valeurs après les titres de colonnes.");
        if (i > 0)
            checkRowCount(names[i], parsed.table.rowCount(), out.displacement.rowCount(), names[0]);
        *tables[i] = std::move(parsed.table);
        if (kinds[i] == HistoryKind::Acceleration) out.contactForce = std::move(parsed.force);
    }
    return out;
}

RunResults resultsFromRun(const DerivedModel& model, const RunHistories& h) {
    const GearPairCase& c = model.gearCase();
    RunResults out;
    out.pinionTeeth = c.z1;
    out.wheelTeeth = c.z2;
    const int rows = std::max(h.stepCount, 0);
    const int rateRows = std::max(h.stepCount - 1, 0);
    fillTable(out.displacement, h.displacement.get(), h, rows);
    fillTable(out.velocity, h.velocity.get(), h, rateRows);
    fillTable(out.acceleration, h.acceleration.get(), h, rateRows);
    out.contactForce.assign(h.contactForce.get(), h.contactForce.get() + rateRows);

    out.summary = summaryValues(model);
    return out;
}

}  // namespace kinevar
