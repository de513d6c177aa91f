// A file written under a temporary name in its target's folder and renamed into place only when
// every byte has been written: a failure leaves no partial file and keeps an older file of the
// same name. Several files can be finished first and published together, all or none.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/file_swap.h"
#include "files/temporary_registry.h"

namespace kinevar {

inline constexpr const char* kNothingReplaced = "Aucun fichier n'a été remplacé.";

// A file that could not be written; what() is a French sentence naming the file.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::string& path, const std::string& reason,
                   std::string diskState = kNothingReplaced);
    const std::string& path() const { return path_; }
    // What the failure left on disk, as a French sentence: kNothingReplaced, unless older files
    // could not all be put back.
    const std::string& diskState() const { return diskState_; }

private:
    std::string path_;
    std::string diskState_;
};

class AtomicFile {
public:
    // Removes the temporaries an interrupted run left for this target, then creates this one's
    // next to it (throws FileWriteError). The temporary is removed if the process is ended by
    // SIGINT, SIGTERM or SIGHUP while it exists.
    explicit AtomicFile(std::string target);
    // The files of several targets, with the stale temporaries of all of them removed in one
    // pass over each folder. Throws FileWriteError, leaving none of them created.
    static std::vector<std::unique_ptr<AtomicFile>> createAll(std::span<const std::string> targets);
    ~AtomicFile();  // removes the temporary file unless it was published
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& stream();
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

    // Flushes and closes the temporary file; throws FileWriteError on any write error.
    void finish();
    // Renames the finished temporary file over the target; throws FileWriteError.
    void publish();

private:
    enum class StaleScan { Now, Done };
    AtomicFile(std::string target, StaleScan scan);
    friend void publishTogether(std::span<AtomicFile* const> files, RenameMethod method);
    class Buffer;
    std::string target_;
    std::string temporary_;
    int lockFd_ = -1;  // holds the lock that tells other runs this temporary is in use
    TemporaryRegistration registration_;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    bool published_ = false;  // the temporary's name is no longer ours to remove
};

// Puts finished files in place together: afterwards either every target holds its new file, or
// every target holds what it held before (older files are put back) and FileWriteError names the
// file that could not be placed. SIGINT, SIGTERM and SIGHUP wait until this is done.
void publishTogether(std::span<AtomicFile* const> files,
                     RenameMethod method = RenameMethod::Exchange);

// One file written whole or not at all: `write` fills its stream, then it is finished and put
// in place. Throws FileWriteError.
void writeWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace kinevar
