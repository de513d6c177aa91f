#include "plot/plot_program.h"

#include <cstdio>
#include <system_error>

namespace kinevar::plot_program {

void reportError(const std::string& message) {
    std::fprintf(stderr, "%s : erreur : %s\n", kProgram, message.c_str());
}

std::filesystem::path outputFolder(const std::string& base, const std::string& outputDir) {
    if (!outputDir.empty()) return outputDir;
    const std::filesystem::path basePath(base);
    return basePath.has_parent_path() ? basePath.parent_path() : std::filesystem::path(".");
}

bool createFolder(const std::filesystem::path& folder) {
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    if (!created) return true;
    reportError("impossible de créer le dossier « " + folder.string() +
                " » : " + created.message());
    return false;
}

}  // namespace kinevar::plot_program
