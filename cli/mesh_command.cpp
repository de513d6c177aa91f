// kinevar-cli mesh: the quasi-static mesh of the case after its tooth geometry (path of contact,
// stiffness of a pair and of the mesh, ISO 6336-1's values beside them, and the static
// transmission error and load sharing at a few torques), as text or JSON, and on request the
// table of one mesh period as BASE_mesh.csv and the charts drawn by kinevar-plot. With --vary, a
// family: one mesh per value of an input, one curve per value in each chart.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "api/kinevar_mesh.h"
#include "caseio/case_source.h"
#include "caseio/mesh_family.h"
#include "cli/commands.h"
#include "cli/run_pipeline.h"
#include "cmdline/option_checks.h"
#include "cmdline/plot_forwarding.h"
#include "files/atomic_file.h"
#include "model/case_fields.h"
#include "report/mesh_report.h"
#include "text/number_format.h"

namespace kinevar {
namespace {

struct MeshOptions {
    CaseSource source;
    std::vector<double> torques = defaultMeshTorquePercents();
    bool json = false;
    bool plot = false;
    std::string vary;
    std::string base;
    const CLI::Option* varyOption = nullptr;  // given, even empty
};

int refused(const std::string& why) {
    std::fprintf(stderr, "kinevar-cli : erreur : %s\n", why.c_str());
    return kExitBadInput;
}

// The phase table of each mesh, put in place together: all of them or none.
int writeTables(const std::string& base, const MeshFamily& family) {
    try {
        const auto parent = std::filesystem::path(base).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent);
        const std::vector<std::string> paths = meshTableFiles(base, family);
        const std::vector<std::unique_ptr<AtomicFile>> files = AtomicFile::createAll(paths);
        std::vector<AtomicFile*> all;
        for (std::size_t m = 0; m < paths.size(); ++m) {
            files[m]->stream() << meshReportCsv(family.members[m].report);
            files[m]->finish();
            all.push_back(files[m].get());
        }
        publishTogether(all);
    } catch (const FileWriteError& error) {
        std::fprintf(stderr, "kinevar-cli : erreur : %s. %s\n", error.what(),
                     error.diskState().c_str());
        return kExitFailure;
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "kinevar-cli : erreur : %s\n", error.what());
        return kExitFailure;
    }
    return kExitOk;
}

int meshCommand(const MeshOptions& options) {
    if (const std::string torques = meshTorqueRefusal(options.torques); !torques.empty())
        return refused(torques);
    if (options.varyOption->count() > 0 && options.vary.empty())
        return refused(
            "« --vary » : vide ; la forme attendue est nom=v1,v2,... , par exemple "
            "pinionTipReliefUm=0,5,10.");
    if (options.plot && options.base.empty())
        return refused(
            "« --plot » écrit les graphiques à côté des fichiers : donnez « -o BASE » (BASE_"
            "raideur.png, BASE_ete.png, BASE_partage.png).");
    // The teeth are read as the tooth-geometry model reads them, whatever the case's model: its
    // inputs are not "unread" here.
    const CheckedCase checked = checkedCase(options.source, MeshModelKind::Geometric);
    if (!checked.model) return checked.exitCode;
    // The case as entered: each value of a family is set over it, then derived.
    const GearPairCase entered = caseFromSource(options.source);
    const PlannedMeshFamily planned = planMeshFamily(entered, options.vary, options.torques);
    for (const MeshFamilyProblem& problem : planned.problems)
        std::fprintf(stderr, "kinevar-cli : %s : %s\n",
                     problem.refusal ? "erreur" : "avertissement", problem.message.c_str());
    if (planned.refused()) return kExitBadInput;
    const MeshFamily& family = planned.family;
    if (!options.base.empty())
        if (const int written = writeTables(options.base, family); written != kExitOk)
            return written;
    if (options.plot)
        if (const int drawn =
                forwardMeshToPlotter({options.base, &entered, options.torques, options.vary});
            drawn != kExitOk)
            return drawn;
    const bool single = family.key.empty();
    const std::string text =
        options.json
            ? (single ? meshReportJson(family.members.front().report) : meshFamilyJson(family))
            : (single ? meshReportText(family.members.front().report) : meshFamilyText(family));
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return kExitFailure;
    if (options.base.empty() || options.json) return kExitOk;
    std::vector<std::string> written = meshTableFiles(options.base, family);
    if (options.plot)
        for (std::string& chart : meshChartFiles(options.base, family))
            written.push_back(std::move(chart));
    if (written.size() == 1) {
        std::printf("Fichier écrit : %s\n", written.front().c_str());
    } else {
        std::puts("Fichiers écrits :");
        for (const std::string& path : written) std::printf("  %s\n", path.c_str());
    }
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
    options->varyOption =
        command
            ->add_option("--vary", options->vary,
                         "Une famille : un engrènement par valeur d'une entrée, une courbe par "
                         "valeur")
            ->type_name("NOM=V1,V2,...");
    command->add_flag("--plot", options->plot,
                      "Graphiques BASE_raideur.png, BASE_ete.png, BASE_partage.png (et "
                      "BASE_carte_correction.png pour une famille de corrections), avec -o");
    command
        ->add_option("-o,--output", options->base,
                     "Écrit aussi BASE_mesh.csv (une table par valeur de --vary : "
                     "BASE_mesh_NOM_VALEUR.csv)")
        ->check(fileBaseName());
    return {command,
            "Usage : kinevar-cli mesh [CAS.toml] [--set nom=valeur]... [--torques 25,50,100,150] "
            "[--vary nom=v1,v2,...] [--json] [--plot] [-o BASE]",
            [options] { return meshCommand(*options); }};
}

}  // namespace kinevar
