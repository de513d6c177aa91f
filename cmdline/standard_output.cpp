#include "cmdline/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace kinevar {

int finishStandardOutput(std::string_view program, int exitCode) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushError = errno;
    if (flushed && !std::ferror(stdout)) return exitCode;
    const std::string reason =
        !flushed && flushError != 0 ? std::strerror(flushError) : "erreur d'écriture";
    std::fprintf(stderr, "%s : erreur : impossible d'écrire sur la sortie standard : %s.\n",
                 std::string(program).c_str(), reason.c_str());
    return exitCode == 0 ? 1 : exitCode;
}

}  // namespace kinevar
