/*
 * Turns a sweep request into a SweepPlan or a single refusal. planSweep reads the case and its
 * [sweep] table and lays the typed options over them. It then parses and checks the settings,
 * derives one case per curve, and checks the grid size, the window length and the point count
 * after refinement. Each helper throws the internal Refusal, which planSweep turns into
 * SweepRefused. planCaseSweep plans from settings already typed and returns its errors and
 * warnings instead of throwing. The last two functions describe a plan and replay one of its
 * points.
 */
#include "api/kinevar_sweep.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>

#include "caseio/case_input.h"
#include "caseio/shown_text.h"
#include "caseio/sweep_table.h"
#include "check/case_validation.h"
#include "mesh/derived_model.h"
#include "model/case_fields.h"
#include "sweep/sweep_case.h"
#include "sweep/sweep_report.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

// A refused input: the message is complete; preparation stops there.
struct Refusal {
    // Thrown by the checks inside prepare and caught only by planSweep, so preparation stops at
    // the first problem found.
    std::string message;
};

// The settings that take a value, by their key in the [sweep] table, and the option that gives
// them on a command line, by which messages name them.
struct ValueOption {
    const char* key;
    const char* flag;
};

// Also lists the value keys a [sweep] table may hold, except jobs, which mergeSweepTable refuses.
constexpr ValueOption kValueOptions[] = {
    {"from", "--from"},           {"to", "--to"},       {"count", "--count"},
    {"direction", "--direction"}, {"start", "--start"}, {"steps_per_mesh", "--steps-per-mesh"},
    {"tolerance", "--tolerance"}, {"vary", "--vary"},   {"jobs", "--jobs"},
};

// The flags, which the table gives as booleans.
constexpr const char* kFlagKeys[] = {"linear", "dense", "no_refine"};

// A key outside kValueOptions gets its flag by rule: "no_refine" becomes "--no-refine".
std::string flagOf(const std::string& key) {
    for (const ValueOption& option : kValueOptions)
        if (key == option.key) return option.flag;
    std::string flag = "--" + key;
    std::replace(flag.begin(), flag.end(), '_', '-');
    return flag;
}

// One setting of the sweep as typed, with the way messages name it.
struct RawSetting {
    std::string text;
    std::string name;  // « --from » or « from » (table [sweep], ligne 3 de essai.toml)
};

// The [sweep] table of the case file, as text by key. Wrong types and unknown keys are refused.
void mergeSweepTable(const std::string& file, std::map<std::string, RawSetting>& raw,
                     std::map<std::string, bool>& flags) {
    // With no case file there is no table, and raw and flags keep what they held.
    if (file.empty()) return;
    for (const SweepTableEntry& entry : readSweepTable(file)) {
        // For example « count » (table [sweep], ligne 3 de essai.toml). The line part is left out
        // when the entry's line number is not above zero.
        const std::string where =
            "« " + shownText(entry.key) + " » (table [sweep]" +
            (entry.line > 0 ? ", ligne " + std::to_string(entry.line) + " de " + file
                            : std::string()) +
            ")";
        if (std::find(std::begin(kFlagKeys), std::end(kFlagKeys), entry.key) !=
            std::end(kFlagKeys)) {
            if (entry.kind != SweepTableEntry::Kind::Boolean)
                throw Refusal{where + " : true ou false est attendu."};
            // The flag is set only by the exact text true.
            flags[entry.key] = entry.text == "true";
            continue;
        }
        const bool known = std::any_of(std::begin(kValueOptions), std::end(kValueOptions),
                                       [&](const ValueOption& o) { return entry.key == o.key; });
        // jobs is a value option but is taken only from the command line, so in a table it is
        // refused as unknown.
        if (!known || entry.key == "jobs")
            throw Refusal{where +
                          " : clé inconnue ; la table [sweep] accepte from, to, count, linear, "
                          "direction, start, steps_per_mesh, tolerance, dense, no_refine et vary."};
        const bool textual =
            entry.key == "direction" || entry.key == "start" || entry.key == "vary";
        const auto expected = textual ? SweepTableEntry::Kind::Text : SweepTableEntry::Kind::Number;
        if (entry.kind != expected)
            throw Refusal{where + " = " + entry.text +
                          (textual ? " : un texte entre guillemets est attendu."
                                   : " : un nombre est attendu.")};
        // A later entry with the same key replaces an earlier one.
        raw[entry.key] = {entry.text, where};
    }
}

void say(const std::function<void(const std::string&)>& to, const std::string& message) {
    if (to) to(message);
}

std::string shown(const RawSetting& setting) {
    return setting.name + " = " + shownText(setting.text);
}

double realOf(const RawSetting& setting) {
    double value = 0.0;
    const char* first = setting.text.data();
    const char* last = first + setting.text.size();
    // from_chars must consume the whole text, so "2,5" stops at the comma and is refused. An
    // infinite or NaN result is refused too.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || setting.text.empty() || !std::isfinite(value))
        throw Refusal{shown(setting) +
                      " : un nombre est attendu (point décimal, par exemple 2.5)."};
    return value;
}

int integerOf(const RawSetting& setting) {
    long long value = 0;
    const char* first = setting.text.data();
    const char* last = first + setting.text.size();
    // Parsed as long long first, so a value outside int's range is refused rather than wrapped.
    // "3.0" is refused because parsing stops at the point.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || setting.text.empty() || value < INT_MIN ||
        value > INT_MAX)
        throw Refusal{shown(setting) + " : un entier est attendu."};
    return int(value);
}

struct Vary {
    std::string key;
    std::vector<std::string> values;
    std::string name;  // how messages name the option
};

Vary varyOf(const RawSetting& setting) {
    // Only the first '=' splits the key from the values, so any later '=' stays inside the values.
    const std::size_t equals = setting.text.find('=');
    Vary vary;
    vary.name = setting.name;
    if (equals == std::string::npos)
        throw Refusal{shown(setting) +
                      " : la forme attendue est nom=v1,v2,... , par exemple "
                      "pinionDampingCoef=0.05,0.1."};
    vary.key = setting.text.substr(0, equals);
    if (!findInputField(vary.key))
        throw Refusal{shown(setting) + " : entrée inconnue « " + shownText(vary.key) +
                      " » ; « kinevar-cli defaults » liste les entrées."};
    if (!readBySweep(vary.key))
        throw Refusal{shown(setting) + " : « " + vary.key +
                      " » est choisi par le balayage lui-même (vitesse, pas et tours de chaque "
                      "point) ; --from, --to, --count et --steps-per-mesh le règlent."};
    std::string rest = setting.text.substr(equals + 1);
    std::set<std::string> seen;
    for (std::size_t start = 0;;) {
        const std::size_t comma = rest.find(',', start);
        // For example, "pinionDampingCoef=0.05, 0.1" gives "0.05" and "0.1". A value of spaces
        // only becomes empty after trimming and is refused, as is the empty value after a trailing
        // comma.
        std::string value = rest.substr(start, comma == std::string::npos ? comma : comma - start);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of(' ') + 1);
        if (value.empty()) throw Refusal{shown(setting) + " : une valeur est vide."};
        // A value names its curve in the table's first column: a line break would cut its row.
        if (hasControlCharacter(value))
            throw Refusal{shown(setting) + " : la valeur « " + shownText(value) +
                          " » contient un caractère de contrôle."};
        // Only identical texts count as repeats here. Values that differ as text but make the same
        // case are caught in prepare after derivation.
        if (!seen.insert(value).second)
            throw Refusal{shown(setting) + " : la valeur « " + shownText(value) +
                          " » est répétée."};
        vary.values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Checked after every value is read, so the message gives the full count.
    if (vary.values.size() > std::size_t(kMostSweepCurves))
        throw Refusal{shown(setting) + " : " + std::to_string(vary.values.size()) +
                      " valeurs ; au plus " + std::to_string(kMostSweepCurves) +
                      " courbes par balayage."};
    return vary;
}

SweepSettings settingsOf(const std::map<std::string, RawSetting>& raw,
                         const std::map<std::string, bool>& flags) {
    SweepSettings s;
    const auto find = [&raw](const char* key) -> const RawSetting* {
        const auto it = raw.find(key);
        return it == raw.end() ? nullptr : &it->second;
    };
    // Only the settings that were given override SweepSettings' own defaults.
    if (const RawSetting* r = find("from")) s.fromRpm = realOf(*r);
    if (const RawSetting* r = find("to")) s.toRpm = realOf(*r);
    if (const RawSetting* r = find("count")) s.count = integerOf(*r);
    if (const RawSetting* r = find("steps_per_mesh")) s.stepsPerMesh = integerOf(*r);
    if (const RawSetting* r = find("tolerance")) s.tolerance = realOf(*r);
    if (const RawSetting* r = find("direction"); r && !parseDirectionsKey(r->text, s.directions))
        throw Refusal{shown(*r) + " : up, down ou both est attendu."};
    if (const RawSetting* r = find("start"); r && !parseStartKey(r->text, s.start))
        throw Refusal{shown(*r) + " : continuation ou static est attendu."};
    // at cannot fail here, since prepare fills all three flags before calling.
    s.linear = flags.at("linear");
    s.method = flags.at("dense") ? StepMethod::Dense : StepMethod::Fast;
    s.refine = !flags.at("no_refine");

    // The first problem is thrown at once. It is named by the setting as typed when there is one,
    // otherwise by its option flag.
    for (const SweepSettingProblem& problem : checkSweepSettings(s)) {
        const RawSetting* r = find(problem.key.c_str());
        const std::string name = r ? shown(*r) : "« " + flagOf(problem.key) + " »";
        throw Refusal{name + " : " + problem.why};
    }
    return s;
}

// Derives and checks one case; refusals name `origin` (the --vary value) when given. Says what the
// derivation changed, as `run` does, unless it was `said` already (the base case's changes, which
// every curve of a family shares).
DerivedModel derivedForSweep(const GearPairCase& gearCase, const std::string& origin,
                             std::set<std::string>& said, const SweepMessages& messages) {
    Derivation derivation = derive(gearCase);
    // said is shared by the base case and every curve, so a change that each curve makes is noted
    // only once.
    for (const InputChange& change : derivation.changes)
        if (said.insert(change.message).second)
            say(messages.note, "note : " + (origin.empty() ? "" : origin + " : ") + change.message);
    std::string refused;
    // Every warning is said, but only the first error is kept, and it is thrown after all the
    // warnings have been said.
    for (const CaseProblem& problem : sweepCaseProblems(derivation.model)) {
        const std::string text =
            origin.empty() ? problem.message : origin + " : " + problem.message;
        if (problem.severity == Severity::Warning)
            say(messages.warning, text);
        else if (refused.empty())
            refused = text;
    }
    if (!refused.empty()) throw Refusal{refused};
    return std::move(derivation.model);
}

// A setting as messages name it, marked as the default when it was not given.
std::string named(const std::map<std::string, RawSetting>& raw, const char* key,
                  const std::string& value) {
    const auto it = raw.find(key);
    // For example « --count » = 200 (valeur par défaut) when count was not given.
    return it == raw.end() ? "« " + flagOf(key) + " » = " + value + " (valeur par défaut)"
                           : shown(it->second);
}

// The largest number of steps a window may take: one pinion turn at the lowest speed. Its steps
// per mesh period are the larger of --steps-per-mesh and 25 a period of the case's highest mode;
// the refusal blames the one that set them (and the varied value whose curve it is).
void checkWindowLength(const SweepPlan& plan, const std::map<std::string, RawSetting>& raw,
                       const std::string& varyName) {
    // checkSweepWindows decides whether there is a problem; the loop below only finds which
    // setting to blame.
    const std::optional<SweepSettingProblem> problem = checkSweepWindows(plan);
    if (!problem) return;
    const SweepSettings& s = plan.settings;
    const std::string from = named(raw, "from", shortestText(s.fromRpm));
    for (const SweepCurve& curve : plan.curves) {
        // Worked example: 20 teeth at fromRpm 600 give meshHz 200, and a highest mode of 8000 Hz
        // asks ceil(25 × 8000 / 200) = 1000 steps per mesh. With --steps-per-mesh 50, perMesh is
        // 1000 and a turn is 20 000 steps, far under INT_MAX, so that curve is skipped.
        const double teeth = std::round(curve.model.gearCase().z1);
        const double meshHz = s.fromRpm * teeth / 60.0;
        const double forMode = std::ceil(25.0 * curve.highestFrequency / meshHz);
        const double perMesh = std::max(double(s.stepsPerMesh), forMode);
        if (!(teeth * perMesh > double(INT_MAX))) continue;
        const std::string tooMany = "un tour du pignon (" + shortestText(teeth) +
                                    " dents) demanderait " + roundedText(teeth * perMesh, 3) +
                                    " pas de temps, plus que les " + std::to_string(INT_MAX) +
                                    " qu'une fenêtre peut compter";
        // When --steps-per-mesh alone already reaches the count, it is blamed. Otherwise the stiff
        // mode is blamed, under the varied value for a labelled curve or under the case for the
        // single curve.
        if (double(s.stepsPerMesh) >= forMode)
            throw Refusal{named(raw, "steps_per_mesh", std::to_string(s.stepsPerMesh)) + " : " +
                          tooMany + "."};
        const std::string mode = "le mode le plus haut (" + roundedText(curve.highestFrequency, 4) +
                                 " Hz) veut 25 pas par période : à " + from + ", " + tooMany;
        if (!curve.label.empty())
            throw Refusal{varyName + " = " + plan.varyKey + "=" + shownText(curve.label) + " : " +
                          mode + "."};
        throw Refusal{"le cas : " + mode +
                      " ; une vitesse de départ plus haute ou un cas moins raide l'évite."};
    }
    // When no curve's turn exceeds INT_MAX but checkSweepWindows still found a problem, its own
    // reason is given against --from.
    throw Refusal{from + " : " + problem->why};
}

// The grid's points against kMostSweepPoints, before any curve is made: each point keeps a few
// hundred bytes until the files are written.
void checkPointCount(const SweepSettings& s, std::size_t curves,
                     const std::map<std::string, RawSetting>& raw) {
    const std::size_t directions = sweptDirections(s).size();
    // Counted in long long before any curve is built: 400 speeds × 3 curves × 2 directions give
    // 2400 points, refused only above kMostSweepPoints.
    const long long points = (long long)(s.count) * (long long)(curves * directions);
    if (points <= kMostSweepPoints) return;
    throw Refusal{named(raw, "count", std::to_string(s.count)) + " : " + std::to_string(points) +
                  " points (" + std::to_string(curves) + " courbe(s), " +
                  std::to_string(directions) + " sens), plus que les " +
                  std::to_string(kMostSweepPoints) +
                  " qu'un balayage garde en mémoire (quelques centaines d'octets chacun)."};
}

PlannedSweep prepare(const TypedSweepRequest& arguments, const SweepMessages& messages,
                     int defaultJobs) {
    // The [sweep] table, then the options over it.
    std::map<std::string, RawSetting> raw;
    std::map<std::string, bool> flags = {{"linear", false}, {"dense", false}, {"no_refine", false}};
    // The sweep runs the periodic mesh model unless the case file or a setting names one.
    GearPairCase base;
    base.meshModel = MeshModelKind::Periodic;
    try {
        // The source is read over the periodic default, so a meshModel it names replaces that
        // default.
        base = caseFromSource(arguments.source, base);
        mergeSweepTable(arguments.source.caseFile, raw, flags);
    } catch (const CaseInputError& error) {
        // Case-file errors already carry complete messages and become the refusal as they are.
        throw Refusal{error.what()};
    }
    // Typed options replace table entries with the same key, and messages name them by their flag.
    for (const auto& [key, text] : arguments.given) raw[key] = {text, "« " + flagOf(key) + " »"};
    // Flags are ORed, so a flag set true in the table cannot be turned off on the command line.
    flags["linear"] = flags["linear"] || arguments.linear;
    flags["dense"] = flags["dense"] || arguments.dense;
    flags["no_refine"] = flags["no_refine"] || arguments.noRefine;

    PlannedSweep prepared;
    SweepPlan& plan = prepared.plan;
    plan.settings = settingsOf(raw, flags);
    prepared.jobs = defaultJobs;
    if (const auto it = raw.find("jobs"); it != raw.end()) {
        prepared.jobs = integerOf(it->second);
        // jobs is parsed here because settingsOf does not read it. A value below 1 is refused.
        if (prepared.jobs < 1) throw Refusal{shown(it->second) + " : il faut au moins 1 fil."};
    }
    std::optional<Vary> vary;
    if (const auto it = raw.find("vary"); it != raw.end()) vary = varyOf(it->second);
    // A family over an input the model does not read is the same curve again and again.
    if (const std::string why = vary ? unreadInputText(vary->key, base.meshModel) : "";
        !why.empty())
        throw Refusal{shown(raw.at("vary")) + " : " + why + " ; ses courbes seraient identiques."};
    for (const std::string& warning : unreadSettingWarnings(arguments.source, base.meshModel))
        say(messages.warning, warning);

    // The grid size is checked before any curve is derived, counting one curve when nothing
    // varies.
    checkPointCount(plan.settings, vary ? vary->values.size() : 1, raw);
    std::set<std::string> said;
    const DerivedModel baseModel = derivedForSweep(base, {}, said, messages);
    // The plan records the base case as derived, not as entered.
    plan.baseCase = baseModel.gearCase();
    if (!vary) {
        plan.curves.push_back(prepareSweepCurve(baseModel, plan.settings));
    } else {
        plan.varyKey = vary->key;
        const InputField& field = *findInputField(vary->key);
        std::map<std::string, std::string> valueByCase;  // the derived input, to its value
        for (const std::string& value : vary->values) {
            GearPairCase gearCase = base;
            const std::string origin = vary->name + " = " + vary->key + "=" + shownText(value);
            try {
                // The value is applied as a key=value setting, so it gets the same parsing and
                // checks as --set.
                applySetting(gearCase, vary->key + "=" + value);
            } catch (const CaseInputError& error) {
                throw Refusal{origin + " : " + error.what()};
            }
            const DerivedModel derived = derivedForSweep(gearCase, origin, said, messages);
            // Two values that make the same case ("100" and "100.0", "-100" and "100" made
            // positive) would draw one curve twice under two names.
            const std::string runs = inputValueText(derived.gearCase(), field);
            if (const auto [it, added] = valueByCase.emplace(runs, value); !added)
                throw Refusal{shown(raw.at("vary")) + " : les valeurs « " + shownText(it->second) +
                              " » et « " + shownText(value) + " » donnent le même cas (" +
                              vary->key + " = " + runs + ")."};
            plan.curves.push_back(prepareSweepCurve(derived, plan.settings, value));
        }
    }
    // Checked only once every curve exists, since each curve's highest frequency enters the step
    // count.
    checkWindowLength(plan, raw, vary ? vary->name : std::string());
    // Counted again now that refinement has added points around crossings. The message offers
    // --no-refine to remove them.
    if (sweepPointCount(plan) > kMostSweepPoints)
        throw Refusal{named(raw, "count", std::to_string(plan.settings.count)) + " : " +
                      std::to_string(sweepPointCount(plan)) +
                      " points avec ceux ajoutés autour des croisements, plus que les " +
                      std::to_string(kMostSweepPoints) +
                      " qu'un balayage garde en mémoire ; --no-refine les retire."};
    for (const SweepCurve& curve : plan.curves) {
        // Each curve's balanced torque is noted, prefixed with its label when the curve comes from
        // a varied value.
        say(messages.note, (curve.label.empty() ? "" : plan.varyKey + " = " + curve.label + " : ") +
                               balancedTorqueText(curve));
        if (!vary) break;
    }
    return prepared;
}

}  // namespace

PlannedSweep planSweep(const TypedSweepRequest& request, const SweepMessages& messages,
                       int defaultJobs) {
    try {
        // Only Refusal is translated; exceptions of any other type pass through unchanged.
        return prepare(request, messages, defaultJobs);
    } catch (const Refusal& refusal) {
        throw SweepRefused(refusal.message);
    }
}

CaseSweepPlan planCaseSweep(GearPairCase entered, const SweepSettings& settings,
                            const SweepFamily& family) {
    CaseSweepPlan prepared;
    // caseWasClassic keeps the model the case entered, before the switch below.
    prepared.caseWasClassic = entered.meshModel == MeshModelKind::Classic;
    // The classic model settles to K_v = 1 at every speed: its sweep is the periodic model's.
    if (prepared.caseWasClassic) entered.meshModel = MeshModelKind::Periodic;
    auto plan = std::make_shared<SweepPlan>();
    plan->settings = settings;
    plan->varyKey = family.key;

    // The case of each curve: the one given, then with each value of the family.
    std::vector<std::pair<GearPairCase, std::string>> cases;  // case, label
    // An empty family key means a single unlabelled curve of the entered case.
    if (family.key.empty()) {
        cases.emplace_back(entered, std::string());
    } else {
        const InputField& input = *findInputField(family.key);
        for (double value : family.values) {
            GearPairCase c = entered;
            const std::string text = shortestText(value);
            if (input.type == FieldType::Integer) {
                // Integer fields take only whole values within int32 range. A value such as 20.5
                // or 3e9 ends planning with errorField set and no plan.
                if (!(value == std::floor(value) && std::fabs(value) <= 2147483647.0)) {
                    prepared.errorField = family.key;
                    prepared.errors.push_back("Famille : " + describeField(family.key) + " = " +
                                              text + " : un nombre entier est attendu.");
                    return prepared;
                }
                c.*(input.integer) = std::int32_t(value);
            } else {
                c.*(input.real) = value;
            }
            cases.emplace_back(c, text);
        }
    }
    for (const auto& [c, label] : cases) {
        const DerivedModel model = derive(c).model;
        const std::string origin =
            label.empty() ? std::string() : "Famille : " + family.key + " = " + label + " : ";
        // Warnings from every curve are gathered. All of a curve's errors are gathered too, with
        // errorField taken from the first, and planning stops after the first curve that has any
        // error.
        for (const CaseProblem& problem : sweepCaseProblems(model)) {
            const std::string message = origin + problem.message;
            if (problem.severity == Severity::Warning) {
                prepared.warnings.push_back(message);
                continue;
            }
            if (prepared.errors.empty()) prepared.errorField = problem.field;
            prepared.errors.push_back(message);
        }
        if (!prepared.errors.empty()) return prepared;
        plan->curves.push_back(prepareSweepCurve(model, settings, label));
    }
    // baseCase is derived from the entered case after any switch to the periodic model.
    plan->baseCase = derive(entered).model.gearCase();
    prepared.settingProblem = checkSweepWindows(*plan);
    // The plan stays empty when the window check reports a problem, and settingProblem says why.
    if (!prepared.settingProblem) prepared.plan = std::move(plan);
    return prepared;
}

std::string plannedPointsText(const SweepPlan& plan) {
    const SweepSettings& s = plan.settings;
    std::size_t speeds = 0;
    // Speeds beyond count × curves are refinement points. For example, 2 curves of 100 speeds
    // holding 230 speeds in all give "et 30 ajoutées".
    for (const SweepCurve& curve : plan.curves) speeds += curve.speeds.size();
    const std::size_t grid = std::size_t(s.count) * plan.curves.size();
    const std::size_t directions = sweptDirections(s).size();
    std::string text = "balayage de " + std::to_string(sweepPointCount(plan)) + " points : ";
    if (plan.curves.size() > 1) text += std::to_string(plan.curves.size()) + " courbes de ";
    text += std::to_string(s.count) + " vitesses";
    if (speeds > grid)
        text += " et " + std::to_string(speeds - grid) +
                " ajoutées autour des croisements modes / harmoniques";
    if (directions > 1) text += ", en montée et en descente";
    return text + ".";
}

PointReplay replaySweepPoint(const DerivedModel& replay, const PointResult& point,
                             StepMethod method, const ProgressFn& progress) {
    PointReplay replayed;
    CapturingSink sink;
    int result = 0;
    replayed.run = outcomeOf(replay, [&](SolverReport& report) {
        // The assignment keeps replayPoint's result for the checks below, since outcomeOf reports
        // only through the SolverReport.
        return result = replayPoint(replay, point, method, sink, progress, &report);
    });
    // A negative result with a completed solver report marks the point as not settled. Every other
    // outcome counts as settled, including a failed run.
    replayed.settled = !(result < 0 && replayed.run.report.status == SolverStatus::Completed);
    // Histories are kept only for a settled point whose replay returned 1.
    if (replayed.settled && result == 1) replayed.run.histories = std::move(sink.captured);
    return replayed;
}

}  // namespace kinevar
