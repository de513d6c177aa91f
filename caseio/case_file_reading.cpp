#include "caseio/case_file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "caseio/case_input.h"
#include "caseio/case_text_guard.h"

namespace kinevar {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string readCaseFile(const std::string& path) {
    // Opened without blocking, so that a pipe named as a case file is refused below instead of
    // waiting for a writer that never comes.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        throw CaseInputError("impossible de lire le fichier de cas « " + path +
                             " » : " + std::strerror(errno) + ".");
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        throw CaseInputError("impossible de lire le fichier de cas « " + path +
                             " » : " + std::strerror(errno) + ".");
    if (S_ISDIR(status.st_mode))
        throw CaseInputError("« " + path + " » est un dossier, pas un fichier de cas.");
    if (!S_ISREG(status.st_mode))
        throw CaseInputError("« " + path +
                             " » n'est pas un fichier ordinaire (tube, périphérique…) : un "
                             "fichier de cas se lit sur le disque.");
    // One byte past the limit tells a file that is too long from one that fits exactly.
    std::string text(kMaxCaseFileBytes + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(file.fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw CaseInputError("erreur de lecture du fichier de cas « " + path +
                                 " » : " + std::strerror(errno) + ".");
        if (got == 0) break;
        size += std::size_t(got);
    }
    text.resize(size);
    return text;
}

}  // namespace kinevar
