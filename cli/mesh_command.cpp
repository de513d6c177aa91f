// kinevar-cli mesh: the quasi-static mesh of the case after its tooth geometry (path of contact,
// stiffness of a pair and of the mesh, ISO 6336-1's values beside them, and the static
// transmission error and load sharing at a few torques), as text or JSON, and on request the
// table of one mesh period as BASE_mesh.csv.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "cmdline/option_checks.h"
#include "files/atomic_file.h"
#include "mesh/geometric_law.h"
#include "model/case_fields.h"
#include "report/mesh_report.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

constexpr int kCsvPhases = 256;

struct MeshOptions {
    CaseSource source;
    std::vector<double> torques = defaultMeshTorquePercents();
    bool json = false;
    std::string base;
};

int refused(const std::string& why) {
    std::fprintf(stderr, "kinevar-cli : erreur : %s\n", why.c_str());
    return kExitBadInput;
}

int meshCommand(const MeshOptions& options) {
    for (double percent : options.torques)
        if (!(std::isfinite(percent) && percent > 0.0))
            return refused("« --torques » : " + shortestText(percent) +
                           " : chaque couple est un pourcentage du couple moteur, fini et "
                           "strictement positif.");
    const CheckedCase checked = checkedCase(options.source);
    if (!checked.model) return checked.exitCode;
    const GearPairCase& c = checked.model->gearCase();
    // The teeth are checked as the tooth-geometry model checks them, whatever the case's model.
    std::vector<LawInputProblem> problems;
    GeometricLaw::checkInputs(c, problems);
    bool anyRefusal = false;
    for (const LawInputProblem& problem : problems) {
        const std::string key(problem.key);
        const std::string text =
            describeField(key) + " = " + fieldValueText(c, key) + " : " + problem.why;
        std::fprintf(stderr, "kinevar-cli : %s : %s\n",
                     problem.refusal ? "erreur" : "avertissement", text.c_str());
        anyRefusal = anyRefusal || problem.refusal;
    }
    if (anyRefusal) return kExitBadInput;
    const MeshReport report = meshReport(c, options.torques);
    if (!options.base.empty()) {
        const std::string path = options.base + "_mesh.csv";
        try {
            const auto parent = std::filesystem::path(path).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent);
            AtomicFile file(path);
            file.stream() << meshReportCsv(report, kCsvPhases);
            file.finish();
            file.publish();
        } catch (const FileWriteError& error) {
            std::fprintf(stderr, "kinevar-cli : erreur : %s. %s\n", error.what(),
                         error.diskState().c_str());
            return kExitFailure;
        } catch (const std::filesystem::filesystem_error& error) {
            std::fprintf(stderr, "kinevar-cli : erreur : %s\n", error.what());
            return kExitFailure;
        }
    }
    const std::string text = options.json ? meshReportJson(report) : meshReportText(report);
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return kExitFailure;
    if (!options.base.empty() && !options.json)
        std::printf("Fichier écrit : %s_mesh.csv\n", options.base.c_str());
    return kExitOk;
}

}  // namespace

Subcommand addMeshCommand(CLI::App& app) {
    auto options = std::make_shared<MeshOptions>();
    CLI::App* command = app.add_subcommand(
        "mesh",
        "Engrènement quasi statique d'après la géométrie des dents : raideurs, erreur de "
        "transmission, partage de charge");
    addCaseOptions(*command, options->source, true);
    command
        ->add_option("--torques", options->torques,
                     "Couples en % du couple moteur (défaut : 25,50,100,150)")
        ->delimiter(',')
        ->type_name("P1,P2,...");
    command->add_flag("--json", options->json, "Un objet JSON (nombres en forme la plus courte)");
    command->add_option("-o,--output", options->base, "Écrit aussi BASE_mesh.csv")
        ->check(fileBaseName());
    return {command,
            "Usage : kinevar-cli mesh [CAS.toml] [--set nom=valeur]... [--torques 25,50,100,150] "
            "[--json] [-o BASE]",
            [options] { return meshCommand(*options); }};
}

}  // namespace kinevar
