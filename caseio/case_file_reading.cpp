#include "caseio/case_file_reading.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "caseio/case_input.h"
#include "caseio/case_text_guard.h"

namespace kinevar {

std::string readCaseFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw CaseInputError("« " + path + " » est un dossier, pas un fichier de cas.");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        throw CaseInputError("impossible de lire le fichier de cas « " + path +
                             " » : " + std::strerror(errno) + ".");
    // One byte past the limit tells a file that is too long from one that fits exactly.
    std::string text(kMaxCaseFileBytes + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const std::size_t got = std::fread(text.data() + size, 1, text.size() - size, file.get());
        if (got == 0) break;
        size += got;
    }
    if (std::ferror(file.get()))
        throw CaseInputError("erreur de lecture du fichier de cas « " + path +
                             " » : " + std::strerror(errno) + ".");
    text.resize(size);
    return text;
}

}  // namespace kinevar
