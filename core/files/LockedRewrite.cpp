#include "core/files/LockedRewrite.h"

#include "core/files/AtomicReplacement.h"
#include "core/files/FileDescriptor.h"
#include "core/files/FileFolders.h"
#include "core/files/InPlaceRewrite.h"
#include "core/files/ResolvedFile.h"
#include "core/files/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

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
std::string writeIntoDevice(const ResolvedFile& device,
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

std::string rewriteFileLocked(const fs::path& path,
                              const std::function<std::string(std::string)>& edit) {
    if (const int folderError = makePrivateFolders(folderOf(path))) {
        return std::strerror(folderError);
    }
    // Each turn locks the file the path names; when another writer has replaced that file
    // while this one waited for the lock, the next turn locks the new one.
    for (int turn = 0; turn < 1000; ++turn) {
        ResolvedFile target;
        if (const int openError = target.open(path, ResolvedFile::Access::ReadOrMake)) {
            return std::strerror(openError);
        }
        if (S_ISCHR(target.info.st_mode)) {
            if (target.findName(path) != 0) {
                continue;
            }
            return writeIntoDevice(target, edit);
        }
        if (!S_ISREG(target.info.st_mode)) {
            return readWholeOpenFile(target.fd.get(), target.info, kAnySize).failure;
        }
        if (const int lockError = lockExclusively(target.fd.get())) {
            return std::strerror(lockError);
        }
        // Named only now: while the lock is held, no other writer renames a file over it.
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || !isSameFile(now, target.info) ||
            target.findName(path) != 0) {
            continue;
        }
        WholeFile content = readWholeOpenFile(target.fd.get(), target.info, kAnySize);
        if (content.state != WholeFile::State::Read) {
            // Replacing a file that could not be read would drop everything it holds.
            return content.failure;
        }
        // Only a file that the user may write is changed: a replacement would otherwise take
        // the place of a file that is read-only, or another's, whenever the folder lets it.
        FileDescriptor writable(
            ::open(target.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (writable.get() < 0) {
            return std::strerror(errno);
        }
        struct stat opened {};
        if (::fstat(writable.get(), &opened) != 0 || !isSameFile(opened, target.info)) {
            continue;
        }
        std::string failure;
        const std::string bytes = editedBytes(edit, content.bytes, failure);
        if (!failure.empty()) {
            return failure;
        }
        // A replacement belongs to whoever makes it: a file of another owner that this user may
        // write stays that owner's, rewritten in place, as does a file in a folder that the user
        // may not write.
        const bool replacementKeepsOwner = ::geteuid() == 0 || target.info.st_uid == ::geteuid();
        AtomicReplacement replacement;
        int error = replacementKeepsOwner ? replacement.begin(target.name) : EPERM;
        if (error == EACCES || error == EPERM) {
            error = rewriteInPlace(writable.get(), content.bytes, bytes);
            if (error == 0 && writable.reset() != 0) {
                error = errno;
            }
            return error == 0 ? std::string() : std::strerror(error);
        }
        if (error == 0) {
            error = replacement.write(bytes);
        }
        if (error == 0) {
            error = replacement.finish(AtomicReplacement::Durability::Synced);
        }
        // The lock goes with the target, after the rename.
        return error == 0 ? std::string() : std::strerror(error);
    }
    return "It kept being replaced by another program";
}

} // namespace vellumo
