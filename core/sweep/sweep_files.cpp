#include "sweep/sweep_files.h"

#include <cmath>

#include "files/atomic_file.h"
#include "iso/iso_from_case.h"
#include "iso/iso_report.h"
#include "model/case_fields.h"
#include "report/modal_report.h"
#include "sweep/speed_hold.h"
#include "sweep/sweep_summary.h"
#include "text/json_text.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

constexpr double kMicrometre = 1e6;

std::string number(double value) {
    return std::isfinite(value) ? shortestText(value) : "";
}

void writeRow(std::ostream& out, const SweepCurve& curve, SweepDirection direction,
              const PointResult& p) {
    std::string row = curve.label + "," + directionKey(direction) + "," + number(p.speedRpm) + ",";
    const bool done = p.outcome == PointOutcome::Done;
    const WindowStatistics& w = p.last;
    const auto add = [&row, done](double value) {
        row += ",";
        if (done) row += number(value);
    };
    if (done) row += number(p.measuredRpm);
    row += "," + std::to_string(p.stepsPerMesh) + "," + std::to_string(p.windows) + "," +
           (p.converged ? "1" : "0");
    add(p.kv);
    add(w.forceMax);
    add(w.forceMin);
    add(w.forceMean);
    add(w.forceRms);
    add(w.forceStd);
    add(w.deflectionMax * kMicrometre);
    add(w.deflectionMin * kMicrometre);
    add(w.deflectionMean * kMicrometre);
    add(w.deflectionPeakToPeak * kMicrometre);
    add(w.separated);
    add(w.backFlank);
    row += ",";
    if (done) row += std::to_string(p.periodMeshes);
    add(p.loadTorque);
    out << row << '\n';
}

void settingsJson(JsonText& json, const SweepPlan& plan) {
    const SweepSettings& s = plan.settings;
    json.beginObject("settings");
    json.number("from_rpm", s.fromRpm);
    json.number("to_rpm", s.toRpm);
    json.integer("count", s.count);
    json.string("spacing", s.linear ? "linear" : "log");
    json.string("direction", directionsKey(s.directions));
    json.string("start", startKey(s.start));
    json.integer("steps_per_mesh", s.stepsPerMesh);
    json.number("tolerance", s.tolerance);
    json.integer("max_windows", s.maxWindows);
    json.string("step", s.method == StepMethod::Dense ? "dense" : "fast");
    json.boolean("refine", s.refine);
    if (plan.varyKey.empty()) {
        json.null("vary");
    } else {
        json.beginObject("vary");
        json.string("name", plan.varyKey);
        json.beginArray("values");
        for (const SweepCurve& curve : plan.curves) json.string({}, curve.label);
        json.endArray();
        json.endObject();
    }
    json.endObject();
}

void caseJson(JsonText& json, const GearPairCase& c) {
    json.beginObject("case");
    for (const InputField& field : inputFields()) {
        switch (field.type) {
            case FieldType::Integer:
                json.integer(field.key, c.*(field.integer));
                break;
            case FieldType::Real:
                json.number(field.key, c.*(field.real));
                break;
            case FieldType::Boolean:
                json.boolean(field.key, c.*(field.flag));
                break;
            case FieldType::Choice:
                json.string(field.key, inputValueText(c, field));
                break;
        }
    }
    json.endObject();
}

// The modal analysis as `kinevar-cli modes --json` gives it, and the crossings in the sweep's
// range, which its refinement and its chart use.
void modesJson(JsonText& json, const SweepCurve& curve) {
    json.raw("modal", modalReportJson(curve.modal, curve.model.gearCase()));
    json.beginArray("crossings");
    for (const Crossing& crossing : curve.crossings) {
        json.beginObject();
        json.integer("mode", crossing.mode);
        json.integer("order", crossing.order);
        json.number("speed_rpm", crossing.speedRpm);
        json.number("mesh_energy_share", crossing.meshShare);
        json.boolean("critical", crossing.critical);
        // The band the mode spans from single to double contact, and its damped speed.
        json.number("speed_rpm_single", crossing.singleSpeedRpm);
        json.number("speed_rpm_max", crossing.maxSpeedRpm);
        json.number("damped_speed_rpm", crossing.dampedSpeedRpm);
        json.endObject();
    }
    json.endArray();
}

void peaksJson(JsonText& json, const std::vector<Peak>& peaks) {
    json.beginArray("peaks");
    for (const Peak& peak : peaks) {
        json.beginObject();
        json.string("direction", directionKey(peak.direction));
        json.number("speed_rpm", peak.speedRpm);
        json.number("kv", peak.kv);
        json.number("width_rpm", peak.width());
        json.number("low_rpm", peak.lowRpm);
        json.number("high_rpm", peak.highRpm);
        json.boolean("open_low", peak.openLow);
        json.boolean("open_high", peak.openHigh);
        json.endObject();
    }
    json.endArray();
}

void edgeJson(JsonText& json, const char* key, const JumpEdge* edge) {
    if (!edge) {
        json.null(key);
        return;
    }
    json.beginObject(key);
    json.string("direction", directionKey(edge->direction));
    json.number("on_branch_rpm", edge->onBranchRpm);
    json.number("off_branch_rpm", edge->offBranchRpm);
    json.number("on_branch_kv", edge->onBranchKv);
    json.number("off_branch_kv", edge->offBranchKv);
    json.integer("points", static_cast<long long>(edge->points.size()));
    json.endObject();
}

void jumpsJson(JsonText& json, const std::vector<Jump>& jumps) {
    json.beginArray("jumps");
    for (const Jump& jump : jumps) {
        json.beginObject();
        json.number("from_rpm", jump.fromRpm);
        json.number("to_rpm", jump.toRpm);
        json.number("largest_kv_gap", jump.largestGap);
        edgeJson(json, "low_edge", jump.lowEdge);
        edgeJson(json, "high_edge", jump.highEdge);
        json.endObject();
    }
    json.endArray();
}

// The settled points whose response repeats only after several mesh periods.
void subharmonicJson(JsonText& json, const CurveResults& results) {
    json.beginArray("subharmonic");
    for (int d = 0; d < kSweepDirectionCount; ++d)
        for (const RunPoint& p : pointsBySpeed(results, SweepDirection(d))) {
            if (p.result->outcome != PointOutcome::Done || p.result->periodMeshes < 2) continue;
            json.beginObject();
            json.string("direction", directionKey(SweepDirection(d)));
            json.number("speed_rpm", p.result->speedRpm);
            json.integer("period_meshes", p.result->periodMeshes);
            json.endObject();
        }
    json.endArray();
}

void flaggedJson(JsonText& json, const std::vector<FlaggedPoint>& flagged) {
    json.beginArray("flagged");
    for (const FlaggedPoint& flag : flagged) {
        const PointResult& p = *flag.result;
        json.beginObject();
        json.string("direction", directionKey(flag.direction));
        json.number("speed_rpm", p.speedRpm);
        json.beginArray("reasons");
        if (p.outcome == PointOutcome::Failed) json.string({}, "failed");
        if (p.outcome == PointOutcome::Done && !p.converged) json.string({}, "not_converged");
        if (p.outcome == PointOutcome::Done && p.speedDrift) json.string({}, "speed_drift");
        json.endArray();
        if (p.outcome == PointOutcome::Failed) {
            json.string("failure", pointFailureText(p.failure));
            json.integer("failed_step", p.failedStep);
        } else {
            json.number("measured_rpm", p.measuredRpm);
            json.integer("windows", p.windows);
            json.number("kv", p.kv);
        }
        json.endObject();
    }
    json.endArray();
}

// The standard's K_v at each speed of the curve, for the overlay: raw (the formula), limited
// (the value a rating uses) and deviation-free (no pitch or profile deviation, the one to set
// beside a simulation without errors), with the resonance speed and the edges of its range. Null,
// with why, where the method cannot rate the case.
void isoJson(JsonText& json, const SweepCurve& curve) {
    const IsoInputs inputs = isoInputsOfCase(curve.model.gearCase());
    const std::vector<IsoInputProblem> problems = isoCaseProblems(inputs);
    if (!problems.empty()) {
        json.null("iso");
        json.string("iso_refused", problems.front().message);
        return;
    }
    const IsoDynamicFactor fixed = computeIsoDynamicFactor(inputs);
    json.beginObject("iso");
    json.integer("accuracy_class", inputs.rating.accuracyClass);
    json.number("resonance_speed_rpm", fixed.resonanceSpeedRpm);
    json.number("subcritical_end_rpm", fixed.subcriticalEndRpm);
    json.number("main_resonance_end_rpm", fixed.mainResonanceEndRpm);
    json.number("supercritical_start_rpm", fixed.supercriticalStartRpm);
    json.number("line_load_N_per_mm", fixed.lineLoadNmm);
    json.beginArray("points");
    for (double speed : curve.speeds) {
        const IsoKvAtSpeed at = isoKvAtSpeed(inputs, fixed, speed);
        json.beginObject();
        json.number("speed_rpm", speed);
        json.string("range", isoRangeKey(at.range));
        json.number("kv_raw", at.kvRaw);
        json.number("kv_limited", at.kvLimited);
        json.number("kv_deviation_free", at.kvDeviationFreeLimited);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void curveJson(JsonText& json, const SweepCurve& curve, const CurveResults& results) {
    const CurveSummary summary = summarizeCurve(curve, results);
    const GearPairCase& c = curve.model.gearCase();
    json.beginObject();
    json.string("curve", curve.label);
    json.string("mesh_model", inputValueText(c, *findInputField("meshModel")));
    json.number("single_contact_ratio", c.singleContactRatio);
    json.number("mean_stiffness_N_per_m", meshStiffnessLevels(curve.model.law()).mean);
    json.number("static_force_N", curve.staticForce);
    json.number("load_torque_Nm", c.loadTorqueSi);
    json.number("given_load_torque_Nm", curve.givenLoadTorque);
    // With tooth friction each point adjusts it to hold its speed (the table's load_torque_Nm).
    json.boolean("load_torque_adjusted", hasToothFriction(c));
    json.number("highest_frequency_Hz", curve.highestFrequency);
    json.integer("speeds", static_cast<long long>(curve.speeds.size()));
    json.integer("points_done", finishedPointCount(results));
    modesJson(json, curve);
    peaksJson(json, summary.peaks);
    jumpsJson(json, summary.jumps);
    subharmonicJson(json, results);
    flaggedJson(json, summary.flagged);
    isoJson(json, curve);
    json.endObject();
}

}  // namespace

const char* const kSweepCsvHeader =
    "curve,direction,speed_rpm,measured_rpm,steps_per_mesh,windows,converged,kv,force_max_N,"
    "force_min_N,force_mean_N,force_rms_N,force_std_N,defl_max_um,defl_min_um,defl_mean_um,"
    "defl_pp_um,separated,back_flank,period_meshes,load_torque_Nm";

void writeSweepCsv(std::ostream& out, const SweepPlan& plan, const SweepResult& result) {
    out << kSweepCsvHeader << '\n';
    const std::vector<SweepDirection> directions = sweptDirections(plan.settings);
    for (std::size_t c = 0; c < plan.curves.size(); ++c)
        for (SweepDirection d : directions)
            for (const RunPoint& p : pointsBySpeed(result.curves[c], d))
                writeRow(out, plan.curves[c], d, *p.result);
}

void writeSweepJson(std::ostream& out, const SweepPlan& plan, const SweepResult& result) {
    JsonText json;
    json.beginObject();
    json.boolean("cancelled", result.cancelled);
    settingsJson(json, plan);
    caseJson(json, plan.baseCase);
    json.beginArray("curves");
    for (std::size_t c = 0; c < plan.curves.size(); ++c)
        curveJson(json, plan.curves[c], result.curves[c]);
    json.endArray();
    json.endObject();
    out << json.text();
}

std::string sweepCsvPath(const std::string& base) {
    return base + "_sweep.csv";
}

std::string sweepJsonPath(const std::string& base) {
    return base + "_sweep.json";
}

void writeSweepFiles(const std::string& base, const SweepPlan& plan, const SweepResult& result) {
    AtomicFile csv(sweepCsvPath(base)), json(sweepJsonPath(base));
    writeSweepCsv(csv.stream(), plan, result);
    writeSweepJson(json.stream(), plan, result);
    csv.finish();
    json.finish();
    AtomicFile* const files[] = {&csv, &json};
    publishTogether(files);
}

}  // namespace kinevar
