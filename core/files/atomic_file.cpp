#include "files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "files/stale_temporaries.h"
#include "files/temporary_name.h"

namespace kinevar {
namespace {

std::string systemReason(int error) {
    if (error == EISDIR) return "un dossier porte ce nom";
    return std::strerror(error);
}

// Holds SIGINT, SIGTERM and SIGHUP back in this thread for as long as it lives.
class SignalHold {
public:
    SignalHold() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalHold() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_;
};

// What a file whose swap could not be undone holds; empty when it is as it was.
std::string leftOver(const FileSwap& swap) {
    using Kind = FileSwap::Kind;
    switch (swap.kind) {
        case Kind::None:
            return {};
        case Kind::Created:
            return "« " + swap.target + " » contient le nouveau calcul (il n'existait pas avant)";
        case Kind::Exchanged:
        case Kind::MovedAside:
            return "« " + swap.target +
                   " » contient le nouveau calcul, l'ancien fichier est "
                   "conservé sous « " +
                   swap.older + " »";
        case Kind::Stranded:
            return "« " + swap.target + " » est absent, l'ancien fichier est conservé sous « " +
                   swap.older + " »";
    }
    return {};
}

// Undoes the swaps done so far, newest first; returns what is on disk afterwards.
std::string putBack(std::vector<FileSwap>& swaps) {
    std::string state;
    for (auto swap = swaps.rbegin(); swap != swaps.rend(); ++swap) {
        swapBack(*swap);
        const std::string left = leftOver(*swap);
        if (!left.empty()) state += (state.empty() ? "" : " ; ") + left;
    }
    if (state.empty()) return kNothingReplaced;
    return "Remise en place incomplète : " + state +
           ". Les autres fichiers n'ont pas été remplacés.";
}

// Removes the older files for good. Freeing a large file's blocks and cached pages takes a good
// part of a millisecond and the kernel can free several files at once, so every large older file
// but one is removed on a thread of its own; a thread would cost more than a small file.
void commitAll(std::vector<FileSwap>& swaps) {
    constexpr long long kLargeFile = 256 * 1024;
    std::vector<std::thread> helpers;
    std::vector<FileSwap*> here;
    bool keptOneLarge = false;
    for (FileSwap& swap : swaps) {
        const bool large =
            swap.olderBytes >= kLargeFile &&
            (swap.kind == FileSwap::Kind::Exchanged || swap.kind == FileSwap::Kind::MovedAside);
        if (large && std::exchange(keptOneLarge, true)) {
            try {
                helpers.emplace_back([&swap] { commitSwap(swap); });
                continue;
            } catch (const std::system_error&) {
                // No thread to spare: removed here.
            }
        }
        here.push_back(&swap);
    }
    // The helpers are all started before this thread frees its own share.
    for (FileSwap* swap : here) commitSwap(*swap);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

FileWriteError::FileWriteError(const std::string& path, const std::string& reason,
                               std::string diskState)
    : std::runtime_error("Impossible d'écrire le fichier « " + path + " » : " + reason),
      path_(path),
      diskState_(std::move(diskState)) {}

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

AtomicFile::AtomicFile(std::string target) : AtomicFile(std::move(target), StaleScan::Now) {}

std::vector<std::unique_ptr<AtomicFile>> AtomicFile::createAll(
    std::span<const std::string> targets) {
    removeStaleTemporaries(targets);
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const std::string& target : targets)
        files.push_back(std::unique_ptr<AtomicFile>(new AtomicFile(target, StaleScan::Done)));
    return files;
}

AtomicFile::AtomicFile(std::string target, StaleScan scan) : target_(std::move(target)) {
    // A folder of that name could not be replaced at the end; say so before writing anything.
    std::error_code ignored;
    if (std::filesystem::is_directory(target_, ignored))
        throw FileWriteError(target_, "un dossier porte ce nom");
    if (scan == StaleScan::Now) removeStaleTemporaries(target_);
    const std::filesystem::path path(target_);
    const TemporaryNamePattern pattern(path.filename().string());
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary_ = (path.parent_path() / pattern.freshName()).string();
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        throw FileWriteError(target_, systemReason(error));
    }
    // The lock lives on a second descriptor: finish() closes the first to see its errors.
    lockTemporary(fd);
    lockFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    registration_ = TemporaryRegistration(temporary_);
    buffer_ = std::make_unique<Buffer>(fd);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
}

AtomicFile::~AtomicFile() {
    stream_.reset();
    buffer_.reset();
    if (!published_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    registration_.release();
    if (lockFd_ >= 0) ::close(lockFd_);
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
    AtomicFile* self = this;
    publishTogether({&self, 1});
}

void publishTogether(std::span<AtomicFile* const> files, RenameMethod method) {
    const SignalHold hold;
    std::vector<FileSwap> swaps;
    for (AtomicFile* file : files) {
        FileSwap& swap = swaps.emplace_back();
        swap.temporary = file->temporary_;
        swap.target = file->target_;
        if (const int error = swapIn(swap, method); error != 0) {
            const std::string state = putBack(swaps);
            // A temporary name that still holds an older file is no longer ours to remove.
            for (std::size_t i = 0; i < swaps.size(); ++i)
                if (swaps[i].kind == FileSwap::Kind::Exchanged) {
                    files[i]->published_ = true;
                    files[i]->registration_.release();
                }
            throw FileWriteError(file->target_, systemReason(error), state);
        }
    }
    commitAll(swaps);
    for (AtomicFile* file : files) {
        file->published_ = true;
        file->registration_.release();
    }
}

void writeWholeFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    AtomicFile file(path);
    write(file.stream());
    file.finish();
    file.publish();
}

}  // namespace kinevar
