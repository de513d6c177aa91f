#include "caseio/mesh_family.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "caseio/case_input.h"
#include "caseio/shown_text.h"
#include "check/case_validation.h"
#include "mesh/derived_model.h"
#include "mesh/geometric_law.h"
#include "model/case_fields.h"

namespace kinevar {
namespace {

// More curves than this no longer read apart on a chart.
constexpr std::size_t kMostMeshCurves = 12;

constexpr std::array<std::string_view, 5> kReliefInputs{"pinionTipReliefUm", "wheelTipReliefUm",
                                                        "pinionTipReliefLength",
                                                        "wheelTipReliefLength", "tipReliefShape"};

struct Refusal {
    std::string message;
};

struct Vary {
    std::string key;
    std::vector<std::string> values;
};

std::string shownVary(std::string_view vary) {
    return "« --vary » = " + shownText(vary);
}

Vary varyOf(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        throw Refusal{shownVary(text) +
                      " : la forme attendue est nom=v1,v2,... , par exemple "
                      "pinionTipReliefUm=0,5,10."};
    Vary vary{std::string(text.substr(0, equals)), {}};
    if (!findInputField(vary.key))
        throw Refusal{shownVary(text) + " : entrée inconnue « " + shownText(vary.key) +
                      " » ; « kinevar-cli defaults » liste les entrées."};
    // The mesh is the tooth-geometry model's, whatever model the case runs.
    if (const std::string why = unreadInputText(vary.key, MeshModelKind::Geometric); !why.empty())
        throw Refusal{shownVary(text) + " : " + why + " ; ses courbes seraient identiques."};
    const std::string_view rest = text.substr(equals + 1);
    std::set<std::string> seen;
    for (std::size_t start = 0;;) {
        const std::size_t comma = rest.find(',', start);
        std::string value(rest.substr(
            start, comma == std::string_view::npos ? rest.size() - start : comma - start));
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of(' ') + 1);
        if (value.empty()) throw Refusal{shownVary(text) + " : une valeur est vide."};
        // A value names its curve and its file: a line break would cut either.
        if (hasControlCharacter(value) || value.find('/') != std::string::npos)
            throw Refusal{shownVary(text) + " : la valeur « " + shownText(value) +
                          " » contient un caractère de contrôle ou une barre oblique."};
        if (!seen.insert(value).second)
            throw Refusal{shownVary(text) + " : la valeur « " + shownText(value) +
                          " » est répétée."};
        vary.values.push_back(std::move(value));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (vary.values.size() > kMostMeshCurves)
        throw Refusal{shownVary(text) + " : " + std::to_string(vary.values.size()) +
                      " valeurs ; au plus " + std::to_string(kMostMeshCurves) +
                      " courbes par graphique."};
    return vary;
}

// A case derived and checked: its own refusals, then the teeth's checks. `origin` starts the
// messages of a family's value ("" for a single case); warnings about another input than the
// varied one are the same for every value: said once, plainly.
GearPairCase checkedCase(const GearPairCase& gearCase, const std::string& origin,
                         const std::string& varyKey, std::vector<MeshFamilyProblem>& problems,
                         std::set<std::string>& said) {
    const DerivedModel model = derive(gearCase).model;
    for (const CaseProblem& problem : validateCase(model, machineLimits()))
        if (problem.severity == Severity::Error) throw Refusal{origin + problem.message};
    const GearPairCase& c = model.gearCase();
    std::vector<LawInputProblem> teeth;
    GeometricLaw::checkInputs(c, teeth);
    for (const LawInputProblem& problem : teeth) {
        const std::string key(problem.key);
        const std::string text =
            describeField(key) + " = " + fieldValueText(c, key) + " : " + problem.why;
        if (problem.refusal) throw Refusal{origin + text};
        if (!varyKey.empty() && key == varyKey)
            problems.push_back({origin + text, false});
        else if (said.insert(text).second)
            problems.push_back({text, false});
    }
    return c;
}

GearPairCase checkedMember(const GearPairCase& entered, const Vary& vary, const std::string& value,
                           std::vector<MeshFamilyProblem>& problems, std::set<std::string>& said) {
    const std::string origin = "« --vary » = " + vary.key + "=" + shownText(value) + " : ";
    GearPairCase gearCase = entered;
    try {
        applySetting(gearCase, vary.key + "=" + value);
    } catch (const CaseInputError& error) {
        throw Refusal{origin + error.what()};
    }
    return checkedCase(gearCase, origin, vary.key, problems, said);
}

}  // namespace

bool PlannedMeshFamily::refused() const {
    return std::any_of(problems.begin(), problems.end(),
                       [](const MeshFamilyProblem& problem) { return problem.refusal; });
}

PlannedMeshFamily planMeshFamily(const GearPairCase& entered, std::string_view varyText,
                                 const std::vector<double>& percents) {
    PlannedMeshFamily planned;
    try {
        if (varyText.empty()) {
            std::set<std::string> said;
            const GearPairCase c = checkedCase(entered, {}, {}, planned.problems, said);
            planned.family.members.push_back({{}, meshReport(c, percents)});
            return planned;
        }
        const Vary vary = varyOf(varyText);
        const InputField& field = *findInputField(vary.key);
        std::map<std::string, std::string> valueByCase;  // the derived input, to its value
        std::set<std::string> said;
        std::vector<GearPairCase> cases;
        for (const std::string& value : vary.values) {
            cases.push_back(checkedMember(entered, vary, value, planned.problems, said));
            // Two values that make the same case ("10" and "10.0") would draw one curve twice.
            const std::string made = inputValueText(cases.back(), field);
            if (const auto [it, added] = valueByCase.emplace(made, value); !added)
                throw Refusal{shownVary(varyText) + " : les valeurs « " + shownText(it->second) +
                              " » et « " + shownText(value) + " » donnent le même cas (" +
                              vary.key + " = " + made + ")."};
        }
        MeshFamily family{vary.key, {}};
        for (std::size_t i = 0; i < cases.size(); ++i)
            family.members.push_back({vary.values[i], meshReport(cases[i], percents)});
        // An input the model reads but the quasi-static mesh does not (a damping, a speed).
        if (family.members.size() > 1) {
            const std::string first = meshReportJson(family.members.front().report);
            if (std::all_of(family.members.begin() + 1, family.members.end(),
                            [&first](const MeshFamilyMember& member) {
                                return meshReportJson(member.report) == first;
                            }))
                throw Refusal{shownVary(varyText) + " : « " + vary.key +
                              " » ne change pas l'engrènement quasi statique (raideurs, erreur "
                              "de transmission, partage de charge) ; ses courbes seraient "
                              "identiques."};
        }
        planned.family = std::move(family);
    } catch (const Refusal& refusal) {
        planned.family = {};
        planned.problems.push_back({refusal.message, true});
    }
    return planned;
}

bool isReliefInput(std::string_view key) {
    return std::find(kReliefInputs.begin(), kReliefInputs.end(), key) != kReliefInputs.end();
}

bool drawsReliefMap(const MeshFamily& family) {
    return isReliefInput(family.key) && !family.members.empty() &&
           family.members.front().report.torques.size() >= 2;
}

std::vector<std::string> meshTableFiles(const std::string& base, const MeshFamily& family) {
    if (family.key.empty()) return {base + "_mesh.csv"};
    std::vector<std::string> files;
    for (const MeshFamilyMember& member : family.members)
        files.push_back(base + "_mesh_" + family.key + "_" + member.value + ".csv");
    return files;
}

std::vector<std::string> meshChartFiles(const std::string& base, const MeshFamily& family) {
    std::vector<std::string> files = {base + "_raideur.png", base + "_ete.png",
                                      base + "_partage.png"};
    if (drawsReliefMap(family)) files.push_back(base + "_carte_correction.png");
    return files;
}

}  // namespace kinevar
