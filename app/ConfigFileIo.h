#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// Puts bytes into the file at once: they go to a temporary file in the same folder, which is
// synced and renamed over the file, so a reader sees the old contents or the new, never a part.
// Symbolic links are followed; missing folders are created private to the user; an existing
// file keeps its permission bits (and owner, where allowed), a new one gets 0666 less the umask.
// Returns 0, or the errno of the step that failed - the old file is then as it was and no
// temporary file is left behind.
int replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace vellumo
