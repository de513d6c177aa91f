// A file written under a temporary name in its target's folder and renamed into place only when
// every byte has been written: a failure leaves no partial file and keeps an older file of the
// same name. Several files can be finished first and published together.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace kinevar {

// A file that could not be written; what() is a French sentence naming the file.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::string& path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class AtomicFile {
public:
    // Creates the temporary file next to `target` (throws FileWriteError).
    explicit AtomicFile(std::string target);
    ~AtomicFile();  // removes the temporary file unless it was published
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& stream();
    const std::string& target() const { return target_; }

    // Flushes and closes the temporary file; throws FileWriteError on any write error.
    void finish();
    // Renames the finished temporary file over the target; throws FileWriteError.
    void publish();

private:
    class Buffer;
    std::string target_;
    std::string temporary_;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
    bool published_ = false;
};

}  // namespace kinevar
