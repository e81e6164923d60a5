#pragma once

#include "core/files/FileDescriptor.h"

#include <filesystem>
#include <sys/stat.h>

namespace vellumo {

// The file that a path leads to, opened with the kernel following the symbolic links on the
// way - so that its rules for links hold (fs.protected_symlinks in shared sticky folders,
// "nosymfollow" mounts), which a program reading the links itself would get round - and named
// by where the kernel found it, so that a new version of it goes beside it and the links stay
// links.
struct ResolvedFile {
    enum class Access {
        // Only find the file: no permission on it is needed. A path that is missing is left so
        // (fd not open; name is the path), but a link to a missing file gets that file made.
        Locate,
        // Open the file for reading; a missing file (or a link's missing target) is made.
        ReadOrMake,
    };

    ResolvedFile() = default;
    ResolvedFile(const ResolvedFile&) = delete;
    ResolvedFile& operator=(const ResolvedFile&) = delete;
    ~ResolvedFile() { close(); }

    // Returns 0 or an errno value. With Locate, name is found too; with ReadOrMake that is left
    // to findName, for a caller that first locks the file so that nobody renames it meanwhile.
    int open(const std::filesystem::path& path, Access access);
    // Finds name, through the path the file was opened by. ENOENT when the file no longer stands
    // there (another program has replaced or removed it).
    int findName(const std::filesystem::path& path);
    // Lets the file go. One that open made is removed, unless a new version has replaced it.
    void close();

    FileDescriptor fd;          // the file; not open when there is none yet
    std::filesystem::path name; // its own name, every link followed
    struct stat info {};        // what fd is, when it is open
    bool made = false;          // made (empty) by open
};

// Whether two stat results describe the same file.
inline bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace vellumo
