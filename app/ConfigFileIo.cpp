#include "app/ConfigFileIo.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    // Closes now, so the caller can see an error that close reports (as NFS does for writes).
    int reset() {
        int result = 0;
        if (fd_ >= 0) {
            result = ::close(fd_);
        }
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Creates a missing folder and its missing parents, private to the user as the XDG base
// directory rules ask.
int makeFolders(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT) {
        return errno;
    }
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (const int error = makeFolders(parent)) {
            return error;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

// The process's file-creation mask, read without changing it (umask() itself would).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

int replaceResolved(const fs::path& target, std::string_view bytes) {
    struct stat oldInfo {};
    const struct stat* old = nullptr;
    if (::stat(target.c_str(), &oldInfo) == 0) {
        if (!S_ISREG(oldInfo.st_mode)) {
            return S_ISDIR(oldInfo.st_mode) ? EISDIR : EINVAL;
        }
        old = &oldInfo;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (const int error = makeFolders(folder)) {
        return error;
    }
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    const auto fail = [&](int error) {
        fd.reset();
        ::unlink(pattern.c_str());
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        written += static_cast<std::size_t>(put);
    }
    if (old != nullptr) {
        // Owner first: changing it clears set-id bits, which the mode then restores. Only root
        // may give the file away; for anyone else the file is theirs already or stays so.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
        }
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) {
            return fail(errno);
        }
    } else if (::fchmod(fd.get(), 0666 & ~currentUmask()) != 0) {
        return fail(errno);
    }
    if (::fsync(fd.get()) != 0) {
        return fail(errno);
    }
    if (fd.reset() != 0) {
        return fail(errno);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    // Make the rename itself durable; the new file is complete whatever this reports.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
    return 0;
}

} // namespace

SmallFile readSmallFile(const fs::path& path, std::size_t maxBytes) {
    SmallFile content;
    struct stat info {};
    // O_NONBLOCK keeps a FIFO standing at the settings path from hanging the program.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return content;
        }
        content.state = SmallFile::State::Failed;
        content.failure = std::strerror(errno);
        return content;
    }
    content.state = SmallFile::State::Failed;
    if (::fstat(fd.get(), &info) != 0) {
        content.failure = std::strerror(errno);
        return content;
    }
    if (S_ISDIR(info.st_mode)) {
        content.failure = std::strerror(EISDIR);
        return content;
    }
    if (!S_ISREG(info.st_mode)) {
        content.failure = "It is not a regular file";
        return content;
    }
    const std::string tooLarge =
        "It is larger than " + (maxBytes % (1 << 20) == 0 ? std::to_string(maxBytes >> 20) + " MiB"
                                                          : std::to_string(maxBytes) + " bytes");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        content.failure = tooLarge;
        return content;
    }
    // The size can change while we read: read on to the end, but never past the limit.
    content.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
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
        if (content.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            content.failure = tooLarge;
            content.bytes.clear();
            return content;
        }
        content.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    content.state = SmallFile::State::Read;
    return content;
}

fs::path replacementTarget(const fs::path& path, int& error) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (ec || !fs::is_symlink(status)) {
            return target;
        }
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            error = ec.value();
            return target;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    error = ELOOP;
    return target;
}

int replaceFileAtomically(const fs::path& path, std::string_view bytes) {
    int error = 0;
    const fs::path target = replacementTarget(path, error);
    return error != 0 ? error : replaceResolved(target, bytes);
}

} // namespace vellumo
