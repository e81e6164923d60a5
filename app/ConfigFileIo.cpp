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

int FileReplacement::begin(const fs::path& target) {
    discard();
    struct stat oldInfo {};
    replacesOld_ = false;
    if (::stat(target.c_str(), &oldInfo) == 0) {
        if (!S_ISREG(oldInfo.st_mode)) {
            return S_ISDIR(oldInfo.st_mode) ? EISDIR : EINVAL;
        }
        replacesOld_ = true;
        oldMode_ = oldInfo.st_mode & 07777;
        oldOwner_ = oldInfo.st_uid;
        oldGroup_ = oldInfo.st_gid;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return errno;
    }
    target_ = target;
    temporary_ = std::move(pattern);
    return 0;
}

int FileReplacement::write(std::string_view bytes) {
    if (fd_ < 0) {
        return EBADF;
    }
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

int FileReplacement::finish(Durability durability) {
    if (fd_ < 0) {
        return EBADF;
    }
    // The permissions come last, after the writing: writing clears set-id bits.
    if (replacesOld_) {
        // Owner first: changing it clears set-id bits, which the mode then restores. Only root
        // may give the file away; for anyone else the file is theirs already or stays so.
        if (oldOwner_ != ::geteuid() || oldGroup_ != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd_, oldOwner_, oldGroup_);
        }
        if (::fchmod(fd_, oldMode_) != 0) {
            return errno;
        }
    } else if (::fchmod(fd_, 0666 & ~currentUmask()) != 0) {
        return errno;
    }
    if (durability == Durability::Synced && ::fsync(fd_) != 0) {
        return errno;
    }
    // Closed here, so that an error close reports (as NFS does for writes) is seen.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        return errno;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return errno;
    }
    temporary_.clear();
    if (durability == Durability::Synced) {
        // Make the rename itself durable; the new file is complete whatever this reports.
        const fs::path folder =
            target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
        FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folderFd.get() >= 0) {
            ::fsync(folderFd.get());
        }
    }
    return 0;
}

void FileReplacement::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

int replaceFileAtomically(const fs::path& path, std::string_view bytes) {
    int error = 0;
    const fs::path target = replacementTarget(path, error);
    if (error != 0) {
        return error;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (const int folderError = makeFolders(folder)) {
        return folderError;
    }
    FileReplacement replacement;
    if (const int beginError = replacement.begin(target)) {
        return beginError;
    }
    if (const int writeError = replacement.write(bytes)) {
        return writeError;
    }
    return replacement.finish(FileReplacement::Durability::Synced);
}

} // namespace vellumo
