#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace vellumo {

// Safe reading and replacing of the small text files the program keeps for the user: its
// settings file and the desktop's association files. What they have in common: a file that
// cannot be read completely must never be replaced (that would drop what it holds), and a
// replacement is all or nothing.

struct SmallFile {
    enum class State { Read, Missing, Failed };
    State state = State::Missing;
    std::string bytes;
    std::string failure; // why it could not be read, for State::Failed
};

// No limit but the memory there is.
inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// The whole file, if it is a regular file of at most maxBytes. Never blocks on a FIFO.
SmallFile readSmallFile(const std::filesystem::path& path, std::size_t maxBytes = 1 << 20);

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    // Closes now, so the caller can see an error that close reports (as NFS does for writes).
    int reset();

private:
    int fd_;
};

// The file that a new version of `path` replaces, opened with the kernel following the
// symbolic links on the way - so that its rules for links hold (fs.protected_symlinks in shared
// sticky folders, "nosymfollow" mounts), which a program reading the links itself would get
// round - and named by where the kernel found it, so that the new version goes beside it and
// the links stay links.
struct ReplacementTarget {
    enum class Access {
        // Only find the file: no permission on it is needed. A path that is missing is left so
        // (fd not open; name is the path), but a link to a missing file gets that file made.
        Locate,
        // Open the file for reading; a missing file (or a link's missing target) is made.
        ReadOrMake,
    };

    ReplacementTarget() = default;
    ReplacementTarget(const ReplacementTarget&) = delete;
    ReplacementTarget& operator=(const ReplacementTarget&) = delete;
    ~ReplacementTarget() { close(); }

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

// A new version of a file, written under a temporary name in the file's own folder and renamed
// over it only once complete: a reader sees the old contents or the new, never a part. The
// temporary file is made private to the user; on finishing it takes the permission bits of the
// file it replaces (and its owner, where allowed), or 0666 less the umask for a new file.
// Whatever fails, the old file stays as it was; the temporary file is removed by discard() or
// when the object goes.
class FileReplacement {
public:
    // Whether the new contents are forced to the disk before the rename (and the rename after),
    // for files that cannot be made again.
    enum class Durability { Cached, Synced };

    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { discard(); }

    // Makes the temporary file for `target`, whose links are already followed and whose folder
    // exists. A target that is there must be a regular file (EISDIR for a folder, EINVAL for
    // anything else). The temporary name fits wherever the target's name fits. Returns 0 or an
    // errno value.
    int begin(const std::filesystem::path& target);
    // Adds bytes to the new contents. Returns 0 or an errno value.
    int write(std::string_view bytes);
    // Gives the new file its permissions and its real name. Returns 0 or an errno value.
    int finish(Durability durability);
    // Removes the temporary file, if there is one.
    void discard();

    // Whether the temporary file is open for writing.
    bool isOpen() const { return fd_ >= 0; }
    // The temporary file's name while there is one; empty otherwise.
    const std::string& temporaryPath() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    bool replacesOld_ = false;
    mode_t oldMode_ = 0;
    uid_t oldOwner_ = 0;
    gid_t oldGroup_ = 0;
};

// Puts bytes into the file at once: they go to a temporary file in the same folder, which is
// synced and renamed over the file, so a reader sees the old contents or the new, never a part.
// Symbolic links are followed (by the kernel, see ReplacementTarget), and a link to a missing
// file makes that file; the path's missing folders are created private to the user; an existing
// file keeps its permission bits (and owner, where allowed), a new one gets 0666 less the umask.
// Returns 0, or the errno of the step that failed - the old file is then as it was and no
// temporary file is left behind.
int replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file at `path` with what `edit` makes of its bytes, holding an advisory lock
// (flock) on the file from the reading to the renaming: programs that all change the file this
// way take turns, each one building on the file the last one left, so that none undoes or mixes
// with another's change. The replacement is synced and atomic as by replaceFileAtomically. A
// missing file (or a link's missing target) is made, with the path's missing folders; a
// character device such as /dev/null gets what `edit` makes of no bytes written into it. A file
// that is there but cannot be read whole, or that is neither a regular file nor a character
// device, is left alone; so is every file when anything fails. The file may be of any size that
// memory holds. Returns an empty text, or why the file was not changed.
std::string rewriteFileLocked(const std::filesystem::path& path,
                              const std::function<std::string(std::string bytes)>& edit);

} // namespace vellumo
