#include "core/files/ResolvedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vellumo {

namespace fs = std::filesystem;

namespace {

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
        return !name.empty() && ::lstat(name.c_str(), &found) == 0 && isSameFile(found, info);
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

} // namespace

int ResolvedFile::open(const fs::path& path, Access access) {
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

int ResolvedFile::findName(const fs::path& path) {
    if (fd.get() >= 0) {
        name = nameOfOpenFile(fd.get(), path, info);
    }
    return name.empty() ? ENOENT : 0;
}

void ResolvedFile::close() {
    if (made && !name.empty()) {
        // Only the empty file made here: not a new version that has replaced it meanwhile.
        struct stat now {};
        if (::lstat(name.c_str(), &now) == 0 && isSameFile(now, info) && now.st_size == 0) {
            ::unlink(name.c_str());
        }
    }
    made = false;
    name.clear();
    info = {};
    fd.reset();
}

} // namespace vellumo
