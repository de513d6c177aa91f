#include "files/file_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "files/temporary_name.h"

namespace kinevar {
namespace {

namespace fs = std::filesystem;

// A name next to the target that nothing uses yet, of the shape of its temporaries.
bool freeTemporaryPath(const std::string& target, std::string& out) {
    const fs::path path(target);
    const std::string name = path.filename().string();
    for (int attempt = 0; attempt < 16; ++attempt) {
        out = (path.parent_path() / temporaryFileName(name)).string();
        struct stat status {};
        if (::lstat(out.c_str(), &status) != 0 && errno == ENOENT) return true;
    }
    return false;
}

int moveAside(FileSwap& swap) {
    if (!freeTemporaryPath(swap.target, swap.older)) return EEXIST;
    if (::rename(swap.target.c_str(), swap.older.c_str()) != 0) return errno;
    if (::rename(swap.temporary.c_str(), swap.target.c_str()) != 0) {
        const int error = errno;
        if (::rename(swap.older.c_str(), swap.target.c_str()) != 0)
            swap.kind = FileSwap::Kind::Stranded;
        return error;
    }
    swap.kind = FileSwap::Kind::MovedAside;
    return 0;
}

bool exchangeUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

}  // namespace

int swapIn(FileSwap& swap, RenameMethod method) {
    struct stat status {};
    if (::lstat(swap.target.c_str(), &status) != 0) {
        if (errno != ENOENT) return errno;
        if (::rename(swap.temporary.c_str(), swap.target.c_str()) != 0) return errno;
        swap.kind = FileSwap::Kind::Created;
        return 0;
    }
    if (S_ISDIR(status.st_mode)) return EISDIR;
    swap.olderBytes = status.st_size;
    if (method == RenameMethod::Exchange) {
        if (::renameat2(AT_FDCWD, swap.temporary.c_str(), AT_FDCWD, swap.target.c_str(),
                        RENAME_EXCHANGE) == 0) {
            swap.kind = FileSwap::Kind::Exchanged;
            swap.older = swap.temporary;
            return 0;
        }
        if (!exchangeUnsupported(errno)) return errno;
    }
    return moveAside(swap);
}

int swapBack(FileSwap& swap) {
    int result = 0;
    switch (swap.kind) {
        case FileSwap::Kind::None:
            return 0;
        case FileSwap::Kind::Stranded:
            result = ::rename(swap.older.c_str(), swap.target.c_str());
            break;
        case FileSwap::Kind::Created:
            result = ::rename(swap.target.c_str(), swap.temporary.c_str());
            break;
        case FileSwap::Kind::Exchanged:
            result = ::renameat2(AT_FDCWD, swap.temporary.c_str(), AT_FDCWD, swap.target.c_str(),
                                 RENAME_EXCHANGE);
            break;
        case FileSwap::Kind::MovedAside:
            // The new file goes back to its temporary name first, so that it is not lost either.
            if (::rename(swap.target.c_str(), swap.temporary.c_str()) != 0) return errno;
            result = ::rename(swap.older.c_str(), swap.target.c_str());
            if (result != 0) {
                const int error = errno;
                ::rename(swap.temporary.c_str(), swap.target.c_str());
                return error;
            }
            break;
    }
    if (result != 0) return errno;
    swap.kind = FileSwap::Kind::None;
    swap.older.clear();
    return 0;
}

void commitSwap(FileSwap& swap) {
    if (swap.kind == FileSwap::Kind::Exchanged || swap.kind == FileSwap::Kind::MovedAside)
        ::unlink(swap.older.c_str());
    swap.kind = FileSwap::Kind::None;
    swap.older.clear();
}

}  // namespace kinevar
