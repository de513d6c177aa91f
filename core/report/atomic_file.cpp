#include "report/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <streambuf>
#include <system_error>
#include <vector>

namespace kinevar {
namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string temporaryName(const std::string& target) {
    thread_local std::mt19937_64 generator(std::random_device{}());
    const auto name = std::filesystem::path(target).filename().string();
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    const auto folder = std::filesystem::path(target).parent_path();
    return (folder / ("." + name + "." + suffix + ".tmp")).string();
}

}  // namespace

FileWriteError::FileWriteError(const std::string& path, const std::string& reason)
    : std::runtime_error("Impossible d'écrire le fichier « " + path + " » : " + reason),
      path_(path) {}

// A buffered stream over a POSIX descriptor that remembers the first write error.
class AtomicFile::Buffer : public std::streambuf {
public:
    explicit Buffer(int fd) : fd_(fd), storage_(1 << 16) {
        setp(storage_.data(), storage_.data() + storage_.size());
    }
    ~Buffer() override { closeDescriptor(); }

    int error() const { return error_; }

    // Flushes what is buffered and closes; returns the first error seen, or 0.
    int close() {
        drain();
        closeDescriptor();
        return error_;
    }

protected:
    int_type overflow(int_type ch) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return drain() ? 0 : -1; }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        if (size > epptr() - pptr()) {
            if (!drain() || !writeAll(data, std::size_t(size))) return 0;
            return size;
        }
        std::memcpy(pptr(), data, std::size_t(size));
        pbump(int(size));
        return size;
    }

private:
    bool drain() {
        const std::size_t pending = std::size_t(pptr() - pbase());
        setp(storage_.data(), storage_.data() + storage_.size());
        return writeAll(storage_.data(), pending);
    }
    bool writeAll(const char* data, std::size_t size) {
        while (size > 0 && error_ == 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            data += written;
            size -= std::size_t(written);
        }
        return error_ == 0;
    }
    void closeDescriptor() {
        if (fd_ < 0) return;
        if (::close(fd_) != 0 && error_ == 0) error_ = errno;
        fd_ = -1;
    }

    int fd_;
    int error_ = 0;
    std::vector<char> storage_;
};

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    // A folder of that name could not be replaced at the end; say so before writing anything.
    std::error_code ignored;
    if (std::filesystem::is_directory(target_, ignored))
        throw FileWriteError(target_, "un dossier porte ce nom");
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary_ = temporaryName(target_);
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        throw FileWriteError(target_, systemReason(error));
    }
    buffer_ = std::make_unique<Buffer>(fd);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
}

AtomicFile::~AtomicFile() {
    stream_.reset();
    buffer_.reset();
    if (!published_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

std::ostream& AtomicFile::stream() {
    return *stream_;
}

void AtomicFile::finish() {
    stream_->flush();
    const int error = buffer_->close();
    if (error != 0) throw FileWriteError(target_, systemReason(error));
    if (!*stream_) throw FileWriteError(target_, "erreur d'écriture");
}

void AtomicFile::publish() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw FileWriteError(target_, systemReason(errno));
    published_ = true;
}

}  // namespace kinevar
