#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vellumo {

// A new version of a file, written under a temporary name in the file's own folder and renamed
// over it only once complete: a reader sees the old contents or the new, never a part. The
// temporary file is made private to the user; on finishing it takes the permission bits of the
// file it replaces (and its owner, where allowed), or 0666 less the umask for a new file.
// Whatever fails, the old file stays as it was; the temporary file is removed by discard() or
// when the object goes.
class AtomicReplacement {
public:
    // Whether the new contents are forced to the disk before the rename (and the rename after),
    // for files that cannot be made again.
    enum class Durability { Cached, Synced };

    AtomicReplacement() = default;
    AtomicReplacement(const AtomicReplacement&) = delete;
    AtomicReplacement& operator=(const AtomicReplacement&) = delete;
    ~AtomicReplacement() { discard(); }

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
// Symbolic links are followed (by the kernel, see ResolvedFile), and a link to a missing file
// makes that file; the path's missing folders are created private to the user; an existing file
// keeps its permission bits (and owner, where allowed), a new one gets 0666 less the umask.
// Returns 0, or the errno of the step that failed - the old file is then as it was and no
// temporary file is left behind.
int replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace vellumo
