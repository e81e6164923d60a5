#include "core/files/AtomicReplacement.h"

#include "core/files/FileDescriptor.h"
#include "core/files/FileFolders.h"
#include "core/files/ResolvedFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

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

int AtomicReplacement::begin(const fs::path& target) {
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

int AtomicReplacement::write(std::string_view bytes) {
    if (fd_ < 0) {
        return EBADF;
    }
    return writeAll(fd_, bytes);
}

int AtomicReplacement::finish(Durability durability) {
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

void AtomicReplacement::discard() {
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
    if (const int folderError = makePrivateFolders(folderOf(path))) {
        return folderError;
    }
    ResolvedFile target;
    if (const int openError = target.open(path, ResolvedFile::Access::Locate)) {
        return openError;
    }
    AtomicReplacement replacement;
    if (const int beginError = replacement.begin(target.name)) {
        return beginError;
    }
    if (const int writeError = replacement.write(bytes)) {
        return writeError;
    }
    return replacement.finish(AtomicReplacement::Durability::Synced);
}

} // namespace vellumo
