#include "core/files/WholeFile.h"

#include "core/files/FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <unistd.h>

namespace vellumo {

WholeFile readWholeOpenFile(int fd, const struct stat& info, std::size_t maxBytes) {
    WholeFile content;
    content.state = WholeFile::State::Failed;
    if (S_ISDIR(info.st_mode)) {
        content.failure = std::strerror(EISDIR);
        return content;
    }
    if (!S_ISREG(info.st_mode)) {
        content.failure = "It is not a regular file";
        return content;
    }
    const auto tooLarge = [maxBytes] {
        return "It is larger than " + (maxBytes % (1 << 20) == 0
                                           ? std::to_string(maxBytes >> 20) + " MiB"
                                           : std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        content.failure = tooLarge();
        return content;
    }
    try {
        // The size can change while we read: read on to the end, but never past the limit.
        content.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                content.failure = std::strerror(errno);
                content.bytes.clear();
                return content;
            }
            if (got == 0) {
                break;
            }
            if (static_cast<std::size_t>(got) > maxBytes - content.bytes.size()) {
                content.failure = tooLarge();
                content.bytes.clear();
                return content;
            }
            content.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        content.failure = std::strerror(ENOMEM);
        content.bytes = std::string();
        return content;
    } catch (const std::length_error&) {
        content.failure = std::strerror(ENOMEM);
        content.bytes = std::string();
        return content;
    }
    content.state = WholeFile::State::Read;
    return content;
}

WholeFile readWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps a FIFO standing at the settings path from hanging the program.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        WholeFile content;
        if (errno != ENOENT) {
            content.state = WholeFile::State::Failed;
            content.failure = std::strerror(errno);
        }
        return content;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        WholeFile content;
        content.state = WholeFile::State::Failed;
        content.failure = std::strerror(errno);
        return content;
    }
    return readWholeOpenFile(fd.get(), info, maxBytes);
}

} // namespace vellumo
