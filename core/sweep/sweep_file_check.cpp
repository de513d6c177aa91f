#include "sweep/sweep_file_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kinevar {

std::string unreadableSweepFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "impossible de lire « " + path + " » : " + std::strerror(errno) + ".";
    if (!S_ISREG(status.st_mode))
        return "« " + path + " » n'est pas un fichier ordinaire (dossier, tube, périphérique…).";
    if (status.st_size > kLargestSweepFile)
        return "« " + path + " » : " + std::to_string(status.st_size) +
               " octets, plus que n'en écrit un balayage (" + std::to_string(kLargestSweepFile) +
               ").";
    return {};
}

}  // namespace kinevar
