#include "core/files/InPlaceRewrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

// Writes the bytes at the offset, going on after interruptions and short writes; `written`
// counts what reached the file, also when a later write fails. Returns 0 or an errno value.
int writeAllAt(int fd, std::string_view bytes, off_t offset, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                     offset + static_cast<off_t>(written));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (put == 0) {
            return EIO;
        }
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

int truncateTo(int fd, std::size_t size) {
    while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// Leaves the file at its old size when an allocation that failed has grown it.
void keepSize(int fd, std::size_t size) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) != size) {
        truncateTo(fd, size);
    }
}

} // namespace

int rewriteInPlace(int fd, std::string_view oldBytes, std::string_view newBytes) {
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(oldBytes.begin(), oldBytes.end(), newBytes.begin(), newBytes.end()).first -
        oldBytes.begin());
    if (same == oldBytes.size() && same == newBytes.size()) {
        return 0;
    }
    const off_t start = static_cast<off_t>(same);
    const std::string_view changed = newBytes.substr(same);

    // Every block the new bytes go to is allocated before the first of them is written: also
    // the holes of a sparse file, which would otherwise need new room halfway through.
    if (!changed.empty()) {
        const int error = ::posix_fallocate(fd, start, static_cast<off_t>(changed.size()));
        if (error != 0) {
            keepSize(fd, oldBytes.size());
            return error;
        }
    }
    std::size_t written = 0;
    int error = writeAllAt(fd, changed, start, written);
    bool truncated = false;
    if (error == 0 && newBytes.size() < oldBytes.size()) {
        error = truncateTo(fd, newBytes.size());
        truncated = error == 0;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        return 0;
    }

    // The old bytes go back where new ones may stand: over what was written, and over the end
    // that the truncation dropped.
    const std::size_t restoreEnd =
        truncated ? oldBytes.size() : std::min(oldBytes.size(), same + written);
    if (restoreEnd > same) {
        std::size_t restored = 0;
        writeAllAt(fd, oldBytes.substr(same, restoreEnd - same), start, restored);
    }
    keepSize(fd, oldBytes.size());
    ::fsync(fd);
    return error;
}

} // namespace vellumo
