#pragma once

#include <filesystem>
#include <string>
#include <string_view>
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

// The whole file, if it is a regular file of at most maxBytes. Never blocks on a FIFO.
SmallFile readSmallFile(const std::filesystem::path& path, std::size_t maxBytes = 1 << 20);

// The file that writing to `path` should replace: symbolic links are followed to their final
// target, so that the links stay links. error becomes an errno value when they cannot be.
std::filesystem::path replacementTarget(const std::filesystem::path& path, int& error);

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
    // anything else). Returns 0 or an errno value.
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
// Symbolic links are followed; missing folders are created private to the user; an existing
// file keeps its permission bits (and owner, where allowed), a new one gets 0666 less the umask.
// Returns 0, or the errno of the step that failed - the old file is then as it was and no
// temporary file is left behind.
int replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace vellumo
