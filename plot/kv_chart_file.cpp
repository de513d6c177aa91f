#include "plot/kv_chart_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <limits>

#include "mesh/mesh_law.h"
#include "plot/chart_export.h"
#include "sweep/sweep_files.h"

namespace kinevar {
namespace {

// The table's columns as the sweep writes them, looked up by name.
struct Columns {
    int count, curve, direction, speed, kv, separated, period;
};

Columns sweepCsvColumns() {
    const QStringList names = QString::fromLatin1(kSweepCsvHeader).split(QLatin1Char(','));
    const auto at = [&names](const char* name) { return int(names.indexOf(QLatin1String(name))); };
    return {int(names.size()), at("curve"),     at("direction"),    at("speed_rpm"),
            at("kv"),          at("separated"), at("period_meshes")};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SweepFileError("impossible de lire « " + path.toStdString() + " ».");
    return file.readAll();
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A number of the summary, or NaN when it is missing or null (a file of an older sweep).
double numberOrNaN(const QJsonObject& object, const char* key) {
    const QJsonValue value = object[QLatin1String(key)];
    return value.isDouble() ? value.toDouble() : kNaN;
}

[[noreturn]] void malformed(const QString& path, int line, const char* why) {
    throw SweepFileError("« " + path.toStdString() + " », ligne " + std::to_string(line) + " : " +
                         why + ".");
}

void readTable(const QString& path, KvChartData& d) {
    const QList<QByteArray> lines = readAll(path).split('\n');
    if (lines.isEmpty() || lines[0] != QByteArray(kSweepCsvHeader))
        malformed(path, 1, "ce n'est pas un tableau de balayage de Kinevar");
    const Columns column = sweepCsvColumns();
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QStringList cells = QString::fromUtf8(lines[i]).split(QLatin1Char(','));
        if (cells.size() != column.count) malformed(path, i + 1, "nombre de colonnes inattendu");
        if (cells[column.kv].isEmpty()) continue;  // a point that could not be computed
        bool ok[3] = {false, false, false};
        const double speed = cells[column.speed].toDouble(&ok[0]);
        const double kv = cells[column.kv].toDouble(&ok[1]);
        const double separated = cells[column.separated].toDouble(&ok[2]);
        if (!ok[0] || !ok[1] || !ok[2]) malformed(path, i + 1, "nombre illisible");
        const QString& curve = cells[column.curve];
        const QString& direction = cells[column.direction];
        if (d.curves.empty() || d.curves.back().curve != curve ||
            d.curves.back().direction != direction)
            d.curves.push_back({curve, direction, {}, {}, {}});
        d.curves.back().speedRpm.push_back(speed);
        d.curves.back().kv.push_back(kv);
        d.curves.back().separated.push_back(separated);
        d.curves.back().periodMeshes.push_back(cells[column.period].toInt());
    }
}

// The names of a mesh model's stiffness levels, by its name in the file (older files: classic's).
StiffnessLevelNames levelNamesOfModel(const QString& key) {
    const std::optional<MeshModelKind> kind = meshModelOfKey(key.toStdString());
    return kind ? stiffnessLevelNames(*kind) : StiffnessLevelNames{};
}

// The standard's curve of a sweep curve; none in the file of an older sweep, or where the method
// could not rate the case.
void readIso(const QJsonObject& iso, int curve, KvChartData& d) {
    if (iso.isEmpty()) return;
    KvIsoCurve read;
    read.curves = {curve};
    read.accuracyClass = iso[QLatin1String("accuracy_class")].toInt();
    read.resonanceSpeedRpm = numberOrNaN(iso, "resonance_speed_rpm");
    read.subcriticalEndRpm = numberOrNaN(iso, "subcritical_end_rpm");
    read.mainResonanceEndRpm = numberOrNaN(iso, "main_resonance_end_rpm");
    read.supercriticalStartRpm = numberOrNaN(iso, "supercritical_start_rpm");
    for (const QJsonValue& value : iso[QLatin1String("points")].toArray()) {
        const QJsonObject point = value.toObject();
        read.speedRpm.push_back(numberOrNaN(point, "speed_rpm"));
        read.kvRaw.push_back(numberOrNaN(point, "kv_raw"));
        read.kvLimited.push_back(numberOrNaN(point, "kv_limited"));
        read.kvDeviationFree.push_back(numberOrNaN(point, "kv_deviation_free"));
    }
    addIsoCurve(d.iso, std::move(read));
}

void readSummary(const QString& path, KvChartData& d) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(readAll(path), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw SweepFileError("« " + path.toStdString() + " » n'est pas un JSON lisible.");
    const QJsonObject root = document.object();
    const QJsonObject settings = root[QLatin1String("settings")].toObject();
    d.cancelled = root[QLatin1String("cancelled")].toBool();
    d.logarithmic = settings[QLatin1String("spacing")].toString() != QLatin1String("linear");
    d.fromRpm = settings[QLatin1String("from_rpm")].toDouble();
    d.toRpm = settings[QLatin1String("to_rpm")].toDouble();
    d.varyName = settings[QLatin1String("vary")].toObject()[QLatin1String("name")].toString();
    const QJsonArray curves = root[QLatin1String("curves")].toArray();
    std::vector<StiffnessLevelNames> levels;
    for (int c = 0; c < curves.size(); ++c) {
        const QJsonObject curve = curves[c].toObject();
        d.curveLabels.push_back(curve[QLatin1String("curve")].toString());
        levels.push_back(levelNamesOfModel(curve[QLatin1String("mesh_model")].toString()));
        for (const QJsonValue& value : curve[QLatin1String("crossings")].toArray()) {
            const QJsonObject x = value.toObject();
            d.crossings.push_back(
                {c, x[QLatin1String("mode")].toInt(), x[QLatin1String("order")].toInt(),
                 x[QLatin1String("speed_rpm")].toDouble(), x[QLatin1String("critical")].toBool(),
                 numberOrNaN(x, "speed_rpm_single"), numberOrNaN(x, "speed_rpm_max"),
                 numberOrNaN(x, "damped_speed_rpm"), numberOrNaN(x, "mesh_energy_share")});
        }
        readIso(curve[QLatin1String("iso")].toObject(), c, d);
        for (const QJsonValue& value : curve[QLatin1String("flagged")].toArray()) {
            const QJsonObject flag = value.toObject();
            const QJsonArray reasons = flag[QLatin1String("reasons")].toArray();
            const bool drift = reasons.contains(QLatin1String("speed_drift"));
            d.flagged.push_back({c, flag[QLatin1String("direction")].toString(),
                                 flag[QLatin1String("speed_rpm")].toDouble(), kNaN,
                                 kvFlagWhy(reasons.contains(QLatin1String("failed")),
                                           reasons.contains(QLatin1String("not_converged")),
                                           drift ? numberOrNaN(flag, "measured_rpm") : kNaN)});
        }
    }
    d.crossingBand = crossingBandText(levels);
    if (!(d.fromRpm > 0.0 && d.toRpm > d.fromRpm))
        throw SweepFileError("« " + path.toStdString() + " » : plage de vitesses illisible.");
}

// The K_v of each flagged point that has one, from the table.
void findFlaggedKv(KvChartData& d) {
    for (KvFlag& flag : d.flagged) {
        if (flag.curve < 0 || flag.curve >= int(d.curveLabels.size())) continue;
        for (const KvCurve& curve : d.curves) {
            if (curve.curve != d.curveLabels[std::size_t(flag.curve)] ||
                curve.direction != flag.direction)
                continue;
            const auto at = std::find(curve.speedRpm.begin(), curve.speedRpm.end(), flag.speedRpm);
            if (at != curve.speedRpm.end())
                flag.kv = curve.kv[std::size_t(at - curve.speedRpm.begin())];
        }
    }
}

}  // namespace

KvChartData readKvChartData(const QString& base) {
    KvChartData d;
    readSummary(base + QStringLiteral("_sweep.json"), d);
    readTable(base + QStringLiteral("_sweep.csv"), d);
    findFlaggedKv(d);
    return d;
}

void writeKvChart(const KvChartData& data, const QString& path, ImageFormat format) {
    exportChart(makeKvChart(data), QStringLiteral("Facteur dynamique en fonction de la vitesse"),
                kKvExportHeight, path, format);
}

}  // namespace kinevar
