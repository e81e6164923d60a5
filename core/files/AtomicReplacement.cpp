#include "core/files/AtomicReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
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

// Everything from an open file, as readSmallFile describes.
SmallFile readOpenFile(int fd, const struct stat& info, std::size_t maxBytes) {
    SmallFile content;
    content.state = SmallFile::State::Failed;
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
    content.state = SmallFile::State::Read;
    return content;
}

// The links of a path read and followed by the program itself. Only ever used to name a file
// that the kernel has already opened through the same path, and only when the name leads to
// that very file; empty when the links cannot be read.
fs::path followLinksByHand(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (ec || !fs::is_symlink(status)) {
            return target;
        }
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            return {};
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return {};
}

// The name under which the open file stands in its folder, found through the path it was opened
// by; empty when there is none (it was moved or removed meanwhile).
fs::path nameOfOpenFile(int fd, const fs::path& path, const struct stat& info) {
    const auto names = [&info](const fs::path& name) {
        struct stat found {};
        return !name.empty() && ::lstat(name.c_str(), &found) == 0 && sameFile(found, info);
    };
    std::error_code ec;
    const fs::path known = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (!ec && known.is_absolute() && names(known)) {
        return known;
    }
    // Without /proc: the links read by hand, trusted only as far as they lead to the same file.
    const fs::path followed = followLinksByHand(path);
    return names(followed) ? followed : fs::path();
}

// Waits for the file's advisory lock.
int lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // A file system that keeps no locks (some network ones): the write is still atomic,
        // only not in turn with other writers.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS) {
            return 0;
        }
        return errno;
    }
    return 0;
}

std::string editedBytes(const std::function<std::string(std::string)>& edit, std::string bytes,
                        std::string& failure) {
    try {
        return edit(std::move(bytes));
    } catch (const std::bad_alloc&) {
        failure = std::strerror(ENOMEM);
    } catch (const std::length_error&) {
        failure = std::strerror(ENOMEM);
    }
    return {};
}

// A device takes what is written to it (/dev/null swallows it, /dev/full refuses it); there is
// nothing to replace and nothing to read back.
std::string writeIntoDevice(const ReplacementTarget& device,
                            const std::function<std::string(std::string)>& edit) {
    std::string failure;
    const std::string bytes = editedBytes(edit, std::string(), failure);
    if (!failure.empty()) {
        return failure;
    }
    FileDescriptor fd(::open(device.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        return std::strerror(errno);
    }
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && fd.reset() != 0) {
        error = errno;
    }
    return error == 0 ? std::string() : std::strerror(error);
}

} // namespace

SmallFile readSmallFile(const fs::path& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps a FIFO standing at the settings path from hanging the program.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        SmallFile content;
        if (errno != ENOENT) {
            content.state = SmallFile::State::Failed;
            content.failure = std::strerror(errno);
        }
        return content;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        SmallFile content;
        content.state = SmallFile::State::Failed;
        content.failure = std::strerror(errno);
        return content;
    }
    return readOpenFile(fd.get(), info, maxBytes);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int FileDescriptor::reset() {
    int result = 0;
    if (fd_ >= 0) {
        result = ::close(fd_);
    }
    fd_ = -1;
    return result;
}

int ReplacementTarget::open(const fs::path& path, Access access) {
    close();
    const auto openAs = [this, &path](int flags) {
        const int opened = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
        const int error = opened >= 0 ? 0 : errno;
        fd = FileDescriptor(opened);
        return error;
    };
    // O_NONBLOCK: opening a FIFO must not wait for the other end.
    const int readFlags = access == Access::Locate ? O_PATH : O_RDONLY | O_NONBLOCK;
    const int makeFlags = (access == Access::Locate ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_CREAT;
    int error = openAs(readFlags);
    // Twice at most: a file that another program makes just as this one would make it is
    // opened as found.
    for (int attempt = 0; error == ENOENT && attempt < 2; ++attempt) {
        struct stat link {};
        const bool dangling = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        if (!dangling && access == Access::Locate) {
            // A new file under the path's own name; the folder's own errors come later.
            name = path;
            return 0;
        }
        // Made through the path itself, so that the kernel follows the link, by its rules, to
        // the name the file is to have. O_EXCL cannot go through a link, but elsewhere it tells
        // a file made here from one that another program made meanwhile.
        error = openAs(makeFlags | (dangling ? 0 : O_EXCL));
        if (error == 0) {
            made = true;
        } else if (error == EEXIST) {
            error = openAs(readFlags);
        }
    }
    if (error == 0 && ::fstat(fd.get(), &info) != 0) {
        error = errno;
    }
    if (error == 0 && access == Access::Locate) {
        error = findName(path);
    }
    if (error != 0) {
        close();
    }
    return error;
}

int ReplacementTarget::findName(const fs::path& path) {
    if (fd.get() >= 0) {
        name = nameOfOpenFile(fd.get(), path, info);
    }
    return name.empty() ? ENOENT : 0;
}

void ReplacementTarget::close() {
    if (made && !name.empty()) {
        // Only the empty file made here: not a new version that has replaced it meanwhile.
        struct stat now {};
        if (::lstat(name.c_str(), &now) == 0 && sameFile(now, info) && now.st_size == 0) {
            ::unlink(name.c_str());
        }
    }
    made = false;
    name.clear();
    info = {};
    fd.reset();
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
    const fs::path folder = folderOf(target);
    // ".<name>.XXXXXX" is 8 bytes longer than the name: a name near the folder's limit is cut
    // short, so that every name that fits has a temporary name that fits as well.
    std::string name = target.filename().string();
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) {
        nameMax = NAME_MAX;
    }
    const std::size_t room = nameMax > 9 ? static_cast<std::size_t>(nameMax) - 8 : 1;
    if (name.size() > room) {
        name.resize(room);
    }
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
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
    return writeAll(fd_, bytes);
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
        FileDescriptor folderFd(
            ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    if (const int folderError = makeFolders(folderOf(path))) {
        return folderError;
    }
    ReplacementTarget target;
    if (const int openError = target.open(path, ReplacementTarget::Access::Locate)) {
        return openError;
    }
    FileReplacement replacement;
    if (const int beginError = replacement.begin(target.name)) {
        return beginError;
    }
    if (const int writeError = replacement.write(bytes)) {
        return writeError;
    }
    return replacement.finish(FileReplacement::Durability::Synced);
}

std::string rewriteFileLocked(const fs::path& path,
                              const std::function<std::string(std::string)>& edit) {
    if (const int folderError = makeFolders(folderOf(path))) {
        return std::strerror(folderError);
    }
    // Each turn locks the file the path names; when another writer has replaced that file
    // while this one waited for the lock, the next turn locks the new one.
    for (int turn = 0; turn < 1000; ++turn) {
        ReplacementTarget target;
        if (const int openError = target.open(path, ReplacementTarget::Access::ReadOrMake)) {
            return std::strerror(openError);
        }
        if (S_ISCHR(target.info.st_mode)) {
            if (target.findName(path) != 0) {
                continue;
            }
            return writeIntoDevice(target, edit);
        }
        if (!S_ISREG(target.info.st_mode)) {
            return readOpenFile(target.fd.get(), target.info, kAnySize).failure;
        }
        if (const int lockError = lockExclusively(target.fd.get())) {
            return std::strerror(lockError);
        }
        // Named only now: while the lock is held, no other writer renames a file over it.
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || !sameFile(now, target.info) ||
            target.findName(path) != 0) {
            continue;
        }
        SmallFile content = readOpenFile(target.fd.get(), target.info, kAnySize);
        if (content.state != SmallFile::State::Read) {
            // Replacing a file that could not be read would drop everything it holds.
            return content.failure;
        }
        std::string failure;
        const std::string bytes = editedBytes(edit, std::move(content.bytes), failure);
        if (!failure.empty()) {
            return failure;
        }
        FileReplacement replacement;
        int error = replacement.begin(target.name);
        if (error == 0) {
            error = replacement.write(bytes);
        }
        if (error == 0) {
            error = replacement.finish(FileReplacement::Durability::Synced);
        }
        // The lock goes with the target, after the rename.
        return error == 0 ? std::string() : std::strerror(error);
    }
    return "It kept being replaced by another program";
}

} // namespace vellumo
