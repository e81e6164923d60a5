#include "core/document/ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

// Why a file of this type is not read, or nullptr for a regular file.
const char* refusal(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return nullptr;
    }
    return S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
}

} // namespace

ReadableFile::ReadableFile(std::filesystem::path path) : path_(std::move(path)) {
    // Look before opening: opening a device can have effects of its own (a tape rewinds, a
    // watchdog arms), and a FIFO would wait for a writer.
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0) {
        throwOpenErrorFromErrno(path_, errno);
    }
    if (const char* why = refusal(status)) {
        throwOpenError(path_, why);
    }
    fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        throwOpenErrorFromErrno(path_, errno);
    }
    // The name may have been pointed elsewhere between the look and the opening.
    if (::fstat(fd_, &status) != 0) {
        const int error = errno;
        ::close(fd_);
        throwOpenErrorFromErrno(path_, error);
    }
    if (const char* why = refusal(status)) {
        ::close(fd_);
        throwOpenError(path_, why);
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

ReadableFile::~ReadableFile() {
    ::close(fd_);
}

std::uint64_t ReadableFile::currentSize() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        throwOpenErrorFromErrno(path_, errno);
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t ReadableFile::read(char* buffer, std::size_t size) const {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throwOpenErrorFromErrno(path_, errno);
        }
    }
}

std::size_t ReadableFile::readAt(char* buffer, std::size_t size, std::uint64_t offset) const {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t count =
            ::pread(fd_, buffer + filled, size - filled, static_cast<off_t>(offset + filled));
        if (count == 0) {
            break;
        }
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            throwOpenErrorFromErrno(path_, errno);
        }
    }
    return filled;
}

} // namespace vellumo
