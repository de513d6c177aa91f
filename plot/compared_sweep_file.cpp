#include "plot/compared_sweep_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "model/case_fields.h"
#include "plot/kv_chart_file.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// A JSON value as --set and the files write it: numbers in shortest round-trip form.
std::string valueText(const QJsonValue& value) {
    if (value.isBool()) return value.toBool() ? "true" : "false";
    if (value.isDouble()) return shortestText(value.toDouble());
    if (value.isString()) return value.toString().toStdString();
    return {};
}

double numberOr(const QJsonObject& object, const char* key, double otherwise) {
    const QJsonValue value = object[QLatin1String(key)];
    return value.isDouble() ? value.toDouble() : otherwise;
}

// In the order of the field table, whatever order the file keeps its keys in.
NamedValues caseValues(const QJsonObject& gearCase) {
    NamedValues values;
    for (const InputField& field : inputFields()) {
        const QJsonValue value =
            gearCase[QLatin1String(field.key.data(), qsizetype(field.key.size()))];
        if (!value.isUndefined()) values.push_back({std::string(field.key), valueText(value)});
    }
    return values;
}

// The settings that shape every curve; the varied input is a value of the case.
NamedValues settingValues(const QJsonObject& settings) {
    NamedValues values;
    for (const char* key : {"from_rpm", "to_rpm", "count", "spacing", "direction", "start",
                            "steps_per_mesh", "tolerance", "max_windows", "step", "refine"}) {
        const QJsonValue value = settings[QLatin1String(key)];
        if (!value.isUndefined()) values.push_back({std::string("sweep.") + key, valueText(value)});
    }
    return values;
}

SweepCurveFigures curveFigures(const QJsonObject& curve, bool cancelled) {
    SweepCurveFigures f;
    const double nan = std::nan("");
    f.meshModel = curve[QLatin1String("mesh_model")].toString().toStdString();
    f.staticForceN = numberOr(curve, "static_force_N", nan);
    f.meanStiffness = numberOr(curve, "mean_stiffness_N_per_m", nan);
    f.loadTorqueNm = numberOr(curve, "load_torque_Nm", nan);
    f.speeds = curve[QLatin1String("speeds")].toInteger();
    f.pointsDone = curve[QLatin1String("points_done")].toInteger();
    f.cancelled = cancelled;
    for (const QJsonValue& value : curve[QLatin1String("peaks")].toArray()) {
        const QJsonObject peak = value.toObject();
        f.peaks.push_back({peak[QLatin1String("direction")].toString().toStdString(),
                           numberOr(peak, "speed_rpm", nan), numberOr(peak, "kv", nan),
                           numberOr(peak, "width_rpm", nan)});
    }
    for (const QJsonValue& value : curve[QLatin1String("jumps")].toArray()) {
        const QJsonObject jump = value.toObject();
        f.jumps.push_back({numberOr(jump, "from_rpm", nan), numberOr(jump, "to_rpm", nan)});
    }
    f.subharmonicPoints = curve[QLatin1String("subharmonic")].toArray().size();
    f.flaggedPoints = curve[QLatin1String("flagged")].toArray().size();
    return f;
}

}  // namespace

ComparedSweepFile readComparedSweep(const QString& jsonPath) {
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        throw SweepFileError("impossible de lire « " + jsonPath.toStdString() + " ».");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw SweepFileError("« " + jsonPath.toStdString() + " » n'est pas un JSON lisible.");
    const QJsonObject root = document.object();
    const QJsonObject settings = root[QLatin1String("settings")].toObject();
    const NamedValues gearCase = caseValues(root[QLatin1String("case")].toObject());
    const NamedValues swept = settingValues(settings);
    ComparedSweepFile sweep;
    sweep.varyName =
        settings[QLatin1String("vary")].toObject()[QLatin1String("name")].toString().toStdString();
    const bool cancelled = root[QLatin1String("cancelled")].toBool();
    for (const QJsonValue& value : root[QLatin1String("curves")].toArray()) {
        const QJsonObject curve = value.toObject();
        ComparedSweepCurve compared;
        compared.label = curve[QLatin1String("curve")].toString().toStdString();
        compared.figures = curveFigures(curve, cancelled);
        compared.values = gearCase;
        if (!sweep.varyName.empty()) {
            const auto varied =
                std::find_if(compared.values.begin(), compared.values.end(),
                             [&sweep](const NamedValue& v) { return v.key == sweep.varyName; });
            if (varied != compared.values.end()) varied->value = compared.label;
        }
        compared.values.insert(compared.values.end(), swept.begin(), swept.end());
        sweep.curves.push_back(std::move(compared));
    }
    if (sweep.curves.empty())
        throw SweepFileError("« " + jsonPath.toStdString() + " » ne contient aucune courbe.");
    return sweep;
}

}  // namespace kinevar
